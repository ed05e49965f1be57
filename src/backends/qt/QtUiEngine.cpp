#include "backends/qt/QtUiEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>

#include "backends/qt/QtImageProvider.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
constexpr char kSystemFontStandIn[] = "Inter";
constexpr char kMacPlatform[] = "cocoa";
}  // namespace

QtUiEngine::QtUiEngine() {
    TAVLO_CHECK_MAIN_THREAD("QtUiEngine");
    prepare(engine_, theme_, images_);
}

void QtUiEngine::prepare(QQmlEngine& engine, QtTheme& theme, std::shared_ptr<QtImageStore> images) {
    TAVLO_CHECK_MAIN_THREAD("QtUiEngine");
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("tavlo"), new QtImageProvider(std::move(images)));
    QtTheme::provide(engine, theme);
}

void QtUiEngine::configureApplication(QGuiApplication& application) {
    TAVLO_CHECK_MAIN_THREAD("QtUiEngine");
    // On macOS ("cocoa", Qt's platform there) Qt's application font already
    // is the system's interface font.
    if (QGuiApplication::platformName() == QLatin1String(kMacPlatform)) {
        return;
    }
    if (QFontDatabase::families().contains(kSystemFontStandIn)) {
        QFont font(kSystemFontStandIn);
        font.setHintingPreference(QFont::PreferNoHinting);
        application.setFont(font);
    }
}

void QtUiEngine::prepareOffscreen(double scale) {
    TAVLO_CHECK_MAIN_THREAD("QtUiEngine");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setDefaultAlphaBuffer(true);
}

}  // namespace tavlo
