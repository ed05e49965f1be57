#pragma once

#include <memory>

#include "platform/ReduceMotionSetting.h"

namespace tavlo {

// The Accessibility display option to reduce motion (NSWorkspace
// accessibilityDisplayShouldReduceMotion), observed through the workspace's
// display-options notification. Main thread.
class MacReduceMotionSetting final : public ReduceMotionSetting {
  public:
    MacReduceMotionSetting();
    ~MacReduceMotionSetting() override;
    MacReduceMotionSetting(const MacReduceMotionSetting&) = delete;
    MacReduceMotionSetting& operator=(const MacReduceMotionSetting&) = delete;

    bool isEnabled() override;
    [[nodiscard]] Connection observe(std::function<void(const bool&)> listener) override;

  private:
    struct Observation;
    std::shared_ptr<Observation> observation_;
};

}  // namespace tavlo
