#include "backends/macos/MacReduceMotionSetting.h"

#import <AppKit/AppKit.h>

#include "base/MainQueue.h"

namespace tavlo {

namespace {

bool readSetting() {
    return NSWorkspace.sharedWorkspace.accessibilityDisplayShouldReduceMotion;
}

}  // namespace

struct MacReduceMotionSetting::Observation {
    Signal<bool> changed;
    id observer = nil;
};

MacReduceMotionSetting::MacReduceMotionSetting() : observation_(std::make_shared<Observation>()) {
    std::weak_ptr<Observation> weak = observation_;
    observation_->observer = [NSWorkspace.sharedWorkspace.notificationCenter
        addObserverForName:NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification
                    object:nil
                     queue:nil
                usingBlock:^(NSNotification*) {
                  MainQueue::shared().async([weak] {
                      if (auto observation = weak.lock()) {
                          observation->changed.emit(readSetting());
                      }
                  });
                }];
}

MacReduceMotionSetting::~MacReduceMotionSetting() {
    [NSWorkspace.sharedWorkspace.notificationCenter removeObserver:observation_->observer];
}

bool MacReduceMotionSetting::isEnabled() {
    return readSetting();
}

Connection MacReduceMotionSetting::observe(std::function<void(const bool&)> listener) {
    return observation_->changed.connect(std::move(listener));
}

}  // namespace tavlo
