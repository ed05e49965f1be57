#include "backends/qt/QtScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include "backends/qt/QtScreenCoordinates.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
Screen describe(const QScreen& screen) {
    return Screen{QtScreenCoordinates::toScreen(QRectF(screen.geometry())),
                  QtScreenCoordinates::toScreen(QRectF(screen.availableGeometry())),
                  screen.devicePixelRatio()};
}
}  // namespace

std::optional<Screen> QtScreenGeometry::screenAt(Point point) {
    TAVLO_CHECK_MAIN_THREAD("QtScreenGeometry");
    for (QScreen* screen : QGuiApplication::screens()) {
        Screen described = describe(*screen);
        if (described.frame.contains(point)) {
            return described;
        }
    }
    return std::nullopt;
}

std::optional<Screen> QtScreenGeometry::mainScreen() {
    TAVLO_CHECK_MAIN_THREAD("QtScreenGeometry");
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return std::nullopt;
    }
    return describe(*primary);
}

}  // namespace tavlo
