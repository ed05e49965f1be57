#pragma once

#include "platform/ScreenGeometry.h"

namespace tavlo {

// The displays as Qt lists them; the visible frame is the screen's available
// geometry (without panels and docks). Main thread.
class QtScreenGeometry final : public ScreenGeometry {
  public:
    std::optional<Screen> screenAt(Point point) override;
    std::optional<Screen> mainScreen() override;
};

}  // namespace tavlo
