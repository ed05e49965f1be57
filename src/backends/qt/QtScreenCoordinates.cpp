#include "backends/qt/QtScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
double primaryHeight() {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->geometry().height() : 0;
}
}  // namespace

Rect QtScreenCoordinates::toScreen(const QRectF& qt) {
    TAVLO_CHECK_MAIN_THREAD("QtScreenCoordinates");
    return Rect{{qt.x(), primaryHeight() - qt.y() - qt.height()}, {qt.width(), qt.height()}};
}

QRectF QtScreenCoordinates::toQt(const Rect& screen) {
    TAVLO_CHECK_MAIN_THREAD("QtScreenCoordinates");
    return QRectF(screen.origin.x, primaryHeight() - screen.origin.y - screen.size.height,
                  screen.size.width, screen.size.height);
}

}  // namespace tavlo
