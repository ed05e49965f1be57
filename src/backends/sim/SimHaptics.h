#pragma once

#include <mutex>
#include <vector>

#include "platform/Haptics.h"

namespace tavlo {

// The simulated trackpad: records every haptic tap and writes it to the
// transcript. Any thread.
class SimHaptics final : public Haptics {
  public:
    struct Tap {
        HapticPattern pattern;
        HapticPerformanceTime time;
        bool operator==(const Tap&) const = default;
    };

    void perform(HapticPattern pattern, HapticPerformanceTime time) override;
    std::vector<Tap> taps() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Tap> taps_;
};

}  // namespace tavlo
