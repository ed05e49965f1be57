#include "backends/macos/MacHaptics.h"

#import <AppKit/AppKit.h>

namespace tavlo {

namespace {

NSHapticFeedbackPattern toPattern(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::generic:
            return NSHapticFeedbackPatternGeneric;
        case HapticPattern::alignment:
            return NSHapticFeedbackPatternAlignment;
        case HapticPattern::levelChange:
            return NSHapticFeedbackPatternLevelChange;
    }
    return NSHapticFeedbackPatternGeneric;
}

NSHapticFeedbackPerformanceTime toTime(HapticPerformanceTime time) {
    switch (time) {
        case HapticPerformanceTime::defaultTime:
            return NSHapticFeedbackPerformanceTimeDefault;
        case HapticPerformanceTime::now:
            return NSHapticFeedbackPerformanceTimeNow;
        case HapticPerformanceTime::drawCompleted:
            return NSHapticFeedbackPerformanceTimeDrawCompleted;
    }
    return NSHapticFeedbackPerformanceTimeDefault;
}

}  // namespace

void MacHaptics::perform(HapticPattern pattern, HapticPerformanceTime time) {
    [[NSHapticFeedbackManager defaultPerformer] performFeedbackPattern:toPattern(pattern)
                                                       performanceTime:toTime(time)];
}

}  // namespace tavlo
