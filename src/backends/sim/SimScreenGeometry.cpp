#include "backends/sim/SimScreenGeometry.h"

#include "base/ThreadCheck.h"

namespace tavlo {

SimScreenGeometry::SimScreenGeometry()
    : screens_{Screen{Rect{{0, 0}, {1728, 1117}}, Rect{{0, 0}, {1728, 1080}}, 2}} {}

std::optional<Screen> SimScreenGeometry::screenAt(Point point) {
    TAVLO_CHECK_MAIN_THREAD("SimScreenGeometry");
    for (const Screen& screen : screens_) {
        if (screen.frame.contains(point)) {
            return screen;
        }
    }
    return std::nullopt;
}

std::optional<Screen> SimScreenGeometry::mainScreen() {
    TAVLO_CHECK_MAIN_THREAD("SimScreenGeometry");
    if (screens_.empty()) {
        return std::nullopt;
    }
    return screens_.front();
}

}  // namespace tavlo
