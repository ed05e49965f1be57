// The QML tests of the panel's views: each tst_*.qml here, with `theme`,
// `panel` (an adaptor) and `fixture` (PanelViewFixture) in the root context.
#include <QtQml/qqmlextensionplugin.h>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "PanelViewFixture.h"
#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtImageProvider.h"
#include "backends/qt/QtTheme.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "platform/Platform.h"

Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo {

class QmlSetup : public QObject {
    Q_OBJECT
  public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine) {
        context_ = std::make_unique<ScopedContext>(Runtime::Mode::virtualTime);
        mac_ = std::make_shared<SimulatedMac>();
        mac_->installInto(platform());
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->addImageProvider(QStringLiteral("tavlo"), new QtImageProvider(images_));
        adaptor_ = std::make_unique<PanelViewAdaptor>(images_);
        fixture_ = std::make_unique<PanelViewFixture>(*adaptor_);
        engine->rootContext()->setContextProperty(QStringLiteral("theme"), &theme_);
        engine->rootContext()->setContextProperty(QStringLiteral("panel"), adaptor_.get());
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture_.get());
    }

  private:
    std::unique_ptr<ScopedContext> context_;
    std::shared_ptr<SimulatedMac> mac_;
    std::shared_ptr<QtImageStore> images_ = std::make_shared<QtImageStore>();
    QtTheme theme_;
    std::unique_ptr<PanelViewAdaptor> adaptor_;
    std::unique_ptr<PanelViewFixture> fixture_;
};

}  // namespace tavlo

QUICK_TEST_MAIN_WITH_SETUP(tavlo_qml, tavlo::QmlSetup)

#include "QmlTestMain.moc"
