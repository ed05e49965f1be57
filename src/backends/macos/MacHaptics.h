#pragma once

#include "platform/Haptics.h"

namespace tavlo {

// The default haptic feedback performer (NSHapticFeedbackManager). Main thread.
class MacHaptics final : public Haptics {
  public:
    void perform(HapticPattern pattern, HapticPerformanceTime time) override;
};

}  // namespace tavlo
