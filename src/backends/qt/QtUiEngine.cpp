#include "backends/qt/QtUiEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>

#include "backends/qt/QtImageProvider.h"

namespace tavlo {

namespace {
constexpr char kSystemFontStandIn[] = "Inter";
constexpr char kMacPlatform[] = "cocoa";
}  // namespace

QtUiEngine::QtUiEngine() {
    engine_.addImportPath(QStringLiteral("qrc:/"));
    engine_.addImageProvider(QStringLiteral("tavlo"), new QtImageProvider(images_));
    engine_.rootContext()->setContextProperty(QStringLiteral("theme"), &theme_);
}

void QtUiEngine::configureApplication(QGuiApplication& application) {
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setDefaultAlphaBuffer(true);
}

}  // namespace tavlo
