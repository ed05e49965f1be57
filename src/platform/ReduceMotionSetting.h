#pragma once

#include <functional>

#include "base/Signal.h"

namespace tavlo {

// The user's accessibility setting to reduce motion. Main thread.
class ReduceMotionSetting {
  public:
    virtual ~ReduceMotionSetting() = default;
    // Whether animations should be replaced by fades or nothing; false when
    // the setting cannot be read.
    virtual bool isEnabled() = 0;
    // Calls `listener` on the main thread with the new value each time the
    // user changes the setting, as long as the connection lives.
    [[nodiscard]] virtual Connection observe(std::function<void(const bool&)> listener) = 0;
};

}  // namespace tavlo
