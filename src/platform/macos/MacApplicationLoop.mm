#include "platform/macos/MacApplicationLoop.h"

#import <AppKit/AppKit.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/Context.h"
#include "platform/ApplicationDelegate.h"

// Hands the shared application's launch to the core's delegate.
@interface TavloApplicationDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithDelegate:(std::shared_ptr<tavlo::ApplicationDelegate>)delegate;
@end

@implementation TavloApplicationDelegate {
    std::shared_ptr<tavlo::ApplicationDelegate> _delegate;
}

- (instancetype)initWithDelegate:(std::shared_ptr<tavlo::ApplicationDelegate>)delegate {
    if ((self = [super init])) {
        _delegate = std::move(delegate);
    }
    return self;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    (void)notification;
    _delegate->applicationDidFinishLaunching();
}

// As the entry point does on its own way out: nothing is released before the
// process ends, since the tap thread and the queues may still hold on to it.
- (void)applicationWillTerminate:(NSNotification*)notification {
    (void)notification;
    std::fflush(nullptr);
    std::_Exit(0);
}
@end

namespace tavlo {

int MacApplicationLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) {
    (void)argc;
    (void)argv;
    Runtime* rt = &runtime();
    CFRunLoopRef mainLoop = CFRunLoopGetMain();
    // One pump at a time is scheduled; a post after the pump began schedules the next.
    auto scheduled = std::make_shared<std::atomic<bool>>(false);
    rt->setMainQueueObserver([rt, mainLoop, scheduled] {
        if (scheduled->exchange(true)) {
            return;
        }
        CFRunLoopPerformBlock(mainLoop, kCFRunLoopDefaultMode, ^{
          scheduled->store(false);
          rt->runUntilIdle();
        });
        CFRunLoopWakeUp(mainLoop);
    });
    @autoreleasepool {
        NSApplication* application = NSApplication.sharedApplication;
        application.activationPolicy = NSApplicationActivationPolicyAccessory;
        // The application holds its delegate weakly: this one lives on the stack.
        TavloApplicationDelegate* appDelegate =
            [[TavloApplicationDelegate alloc] initWithDelegate:std::move(delegate)];
        application.delegate = appDelegate;
        [application run];
        application.delegate = nil;
    }
    rt->setMainQueueObserver(nullptr);
    return 0;
}

}  // namespace tavlo
