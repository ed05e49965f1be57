// The QML tests of the views: each tst_*.qml here, with the views' `Theme`,
// and `fixture` (PanelViewFixture) and `onboardingFixture`
// (OnboardingViewFixture) in the root context; the fixtures hold the adaptors
// the views are given.
#include <QtQml/qqmlextensionplugin.h>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "OnboardingViewFixture.h"
#include "PanelViewFixture.h"
#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtTheme.h"
#include "backends/qt/QtUiEngine.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "platform/Platform.h"

Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo {

class QmlSetup : public QObject {
    Q_OBJECT
  public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // One engine per test file: what the last one used goes before its
        // context does.
        onboardingFixture_.reset();
        fixture_.reset();
        adaptor_.reset();
        mac_.reset();
        context_.reset();
        context_ = std::make_unique<ScopedContext>(Runtime::Mode::virtualTime);
        mac_ = std::make_shared<SimulatedMac>();
        mac_->installInto(platform());
        QtUiEngine::prepare(*engine, theme_, images_);
        adaptor_ = std::make_unique<PanelViewAdaptor>(images_);
        fixture_ = std::make_unique<PanelViewFixture>(*adaptor_);
        onboardingFixture_ = std::make_unique<OnboardingViewFixture>(images_, mac_->workspace());
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture_.get());
        engine->rootContext()->setContextProperty(QStringLiteral("onboardingFixture"),
                                                  onboardingFixture_.get());
    }

  private:
    std::unique_ptr<ScopedContext> context_;
    std::shared_ptr<SimulatedMac> mac_;
    std::shared_ptr<QtImageStore> images_ = std::make_shared<QtImageStore>();
    QtTheme theme_{nullptr};
    std::unique_ptr<PanelViewAdaptor> adaptor_;
    std::unique_ptr<PanelViewFixture> fixture_;
    std::unique_ptr<OnboardingViewFixture> onboardingFixture_;
};

}  // namespace tavlo

QUICK_TEST_MAIN_WITH_SETUP(tavlo_qml, tavlo::QmlSetup)

#include "QmlTestMain.moc"
