#include "MainThreadWait.h"

#import <AppKit/AppKit.h>

namespace tavlo::macos_suite {

bool runMainUntil(const std::function<bool()>& condition, double seconds) {
    NSDate* deadline = [NSDate dateWithTimeIntervalSinceNow:seconds];
    while (!condition()) {
        if ([deadline timeIntervalSinceNow] <= 0) {
            return condition();
        }
        @autoreleasepool {
            // Window-system events go to the application as its loop would
            // send them; then the run loop's other sources get their turn.
            NSEvent* event = [NSApp nextEventMatchingMask:NSEventMaskAny
                                                untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                                   inMode:NSDefaultRunLoopMode
                                                  dequeue:YES];
            if (event != nil) {
                [NSApp sendEvent:event];
            }
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, true);
        }
    }
    return true;
}

}  // namespace tavlo::macos_suite
