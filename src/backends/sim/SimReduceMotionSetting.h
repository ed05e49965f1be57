#pragma once

#include "base/Signal.h"
#include "platform/ReduceMotionSetting.h"

namespace tavlo {

// The simulated reduce-motion setting: off until a test turns it on; each
// change is told to the observers. Main thread.
class SimReduceMotionSetting final : public ReduceMotionSetting {
  public:
    void setEnabled(bool enabled) {
        if (enabled_ != enabled) {
            enabled_ = enabled;
            changed_.emit(enabled_);
        }
    }
    bool isEnabled() override { return enabled_; }
    [[nodiscard]] Connection observe(std::function<void(const bool&)> listener) override {
        return changed_.connect(std::move(listener));
    }

  private:
    bool enabled_ = false;
    Signal<bool> changed_;
};

}  // namespace tavlo
