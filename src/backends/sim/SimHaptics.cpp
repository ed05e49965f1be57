#include "backends/sim/SimHaptics.h"

#include "backends/sim/SimLog.h"

namespace tavlo {

namespace {

const char* patternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::generic:
            return "generic";
        case HapticPattern::alignment:
            return "alignment";
        case HapticPattern::levelChange:
            return "level change";
    }
    return "?";
}

}  // namespace

void SimHaptics::perform(HapticPattern pattern, HapticPerformanceTime time) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        taps_.push_back({pattern, time});
    }
    simLog().info("trackpad haptic tap (%{public}s)", patternName(pattern));
}

std::vector<SimHaptics::Tap> SimHaptics::taps() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return taps_;
}

}  // namespace tavlo
