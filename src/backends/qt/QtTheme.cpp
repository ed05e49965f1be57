#include "backends/qt/QtTheme.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>

#include "base/ThreadCheck.h"
#include "ui/ThemeColor.h"

namespace tavlo {

namespace {
// The engine's property that holds the theme its views see.
constexpr char kProvidedTheme[] = "tavloTheme";
}  // namespace

QtTheme::QtTheme(QObject* parent) : QObject(parent) {}

void QtTheme::provide(QQmlEngine& engine, QtTheme& theme) {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    engine.setProperty(kProvidedTheme, QVariant::fromValue(static_cast<QObject*>(&theme)));
}

QtTheme* QtTheme::create(QQmlEngine* engine, QJSEngine*) {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    auto* provided = qobject_cast<QtTheme*>(engine->property(kProvidedTheme).value<QObject*>());
    if (provided == nullptr) {
        return new QtTheme(engine);
    }
    // The engine must not delete a theme it was lent.
    QJSEngine::setObjectOwnership(provided, QJSEngine::CppOwnership);
    return provided;
}

void QtTheme::setAppearance(Appearance appearance) {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    if (appearance_ != appearance) {
        appearance_ = appearance;
        Q_EMIT appearanceChanged();
    }
}

void QtTheme::setReduceMotion(bool reduceMotion) {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    if (reduceMotion_ != reduceMotion) {
        reduceMotion_ = reduceMotion;
        Q_EMIT reduceMotionChanged();
    }
}

void QtTheme::setNativeMaterial(bool nativeMaterial) {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    if (nativeMaterial_ != nativeMaterial) {
        nativeMaterial_ = nativeMaterial;
        Q_EMIT appearanceChanged();
    }
}

QColor QtTheme::tavlo() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    RgbColor c = ThemeColor::tavlo(appearance_);
    return QColor(c.red, c.green, c.blue);
}

// The system's label colours: black (light) or white (dark) at 85%, 50% and
// 26% (dark: 85%, 55%, 25%).
QColor QtTheme::primary() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return primaryAt(0.85);
}
QColor QtTheme::secondary() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return primaryAt(dark() ? 0.55 : 0.5);
}
QColor QtTheme::tertiary() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return primaryAt(dark() ? 0.25 : 0.26);
}

QColor QtTheme::orange() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return dark() ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xF5, 0x8A, 0x00);
}

// Translucent material: nearly opaque where windows get no blur behind;
// clear over the window system's own material.
QColor QtTheme::glass() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    if (nativeMaterial_) {
        return QColor(Qt::transparent);
    }
    return dark() ? QColor::fromRgbF(0.16f, 0.16f, 0.18f, 0.94f)
                  : QColor::fromRgbF(0.965f, 0.965f, 0.972f, 0.95f);
}

QColor QtTheme::glassEdge() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return dark() ? QColor::fromRgbF(1, 1, 1, 0.14f) : QColor::fromRgbF(0, 0, 0, 0.12f);
}

qreal QtTheme::fontScale() const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    QScreen* screen = QGuiApplication::primaryScreen();
    qreal dpi = screen != nullptr ? screen->logicalDotsPerInch() : 72.0;
    return dpi > 0 ? 72.0 / dpi : 1.0;
}

QColor QtTheme::primaryAt(qreal opacity) const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    QColor base = dark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
    base.setAlphaF(static_cast<float>(opacity));
    return base;
}

QColor QtTheme::withOpacity(const QColor& color, qreal opacity) const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    QColor out = color;
    out.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return out;
}

int QtTheme::motion(int milliseconds) const {
    TAVLO_CHECK_MAIN_THREAD("QtTheme");
    return reduceMotion_ ? 0 : milliseconds;
}

}  // namespace tavlo
