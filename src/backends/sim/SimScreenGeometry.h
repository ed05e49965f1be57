#pragma once

#include <vector>

#include "platform/ScreenGeometry.h"

namespace tavlo {

// Simulated displays: by default one 1728 x 1117 screen with a 37-point menu
// bar; a test sets others (the first is the main screen). Main thread.
class SimScreenGeometry final : public ScreenGeometry {
  public:
    SimScreenGeometry();
    void setScreens(std::vector<Screen> screens) { screens_ = std::move(screens); }

    std::optional<Screen> screenAt(Point point) override;
    std::optional<Screen> mainScreen() override;

  private:
    std::vector<Screen> screens_;
};

}  // namespace tavlo
