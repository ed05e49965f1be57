#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace tavlo {

// One display, in screen coordinates.
struct Screen {
    Rect frame;
    // The frame less the menu bar and the Dock.
    Rect visibleFrame;
    // Pixels per point (2 on a Retina display).
    double backingScaleFactor = 1;
    bool operator==(const Screen&) const = default;
};

// The displays attached now. Main thread; answers change when the screen
// parameters change.
class ScreenGeometry {
  public:
    virtual ~ScreenGeometry() = default;
    // The screen whose frame contains `point`; none when no screen does.
    virtual std::optional<Screen> screenAt(Point point) = 0;
    // The screen with the key window, else the one with the menu bar; none
    // when no screen is attached.
    virtual std::optional<Screen> mainScreen() = 0;
};

}  // namespace tavlo
