#pragma once

namespace tavlo {

// The feedback patterns of the platform's haptic performer.
enum class HapticPattern { generic, alignment, levelChange };

// When the feedback plays relative to the screen update.
enum class HapticPerformanceTime { defaultTime, now, drawCompleted };

// The default haptic feedback performer (the trackpad). Main thread.
class Haptics {
  public:
    virtual ~Haptics() = default;
    // Plays `pattern`; nothing happens on hardware without haptics.
    virtual void perform(HapticPattern pattern, HapticPerformanceTime time) = 0;
};

}  // namespace tavlo
