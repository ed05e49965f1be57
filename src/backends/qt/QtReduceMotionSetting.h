#pragma once

#include "base/Signal.h"
#include "platform/ReduceMotionSetting.h"

namespace tavlo {

// Reduce motion where Qt offers no such setting: on when the environment
// variable TAVLO_REDUCE_MOTION is "1" at start (desktops without the setting
// read as off). It does not change while the program runs. Main thread.
class QtReduceMotionSetting final : public ReduceMotionSetting {
  public:
    bool isEnabled() override;
    [[nodiscard]] Connection observe(std::function<void(const bool&)> listener) override;

  private:
    Signal<bool> changed_;
};

}  // namespace tavlo
