#include "backends/macos/MacApplicationLoop.h"

#import <AppKit/AppKit.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "base/Context.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

MacApplicationLoop::MacApplicationLoop(std::shared_ptr<ApplicationLoop> toolkitLoop)
    : toolkitLoop_(std::move(toolkitLoop)) {}

int MacApplicationLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) {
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
    // What was posted before the observer existed.
    rt->postMain([] {});
    int status = 0;
    @autoreleasepool {
        NSApplication* application = NSApplication.sharedApplication;
        application.activationPolicy = NSApplicationActivationPolicyAccessory;
        // The toolkit owns the application's delegate, so the way out is
        // watched as a notification. Nothing is released before the process
        // ends, since the tap thread and the queues may still hold on to it.
        id terminating = [NSNotificationCenter.defaultCenter
            addObserverForName:NSApplicationWillTerminateNotification
                        object:application
                         queue:nil
                    usingBlock:^(NSNotification* notification) {
                      (void)notification;
                      std::fflush(nullptr);
                      std::_Exit(0);
                    }];
        status = toolkitLoop_->run(std::move(delegate), argc, argv);
        [NSNotificationCenter.defaultCenter removeObserver:terminating];
    }
    rt->setMainQueueObserver(nullptr);
    return status;
}

}  // namespace tavlo
