#pragma once

// The system-side observers of one notification centre, by token, for the
// backend's Objective-C++ sources only. Removing a token, or the whole list,
// removes its observer from the centre. Any thread.
#ifndef __OBJC__
#error "MacNotificationObservers.h is for Objective-C++ sources"
#endif

#import <Foundation/Foundation.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace tavlo::mac {

class NotificationObservers {
  public:
    explicit NotificationObservers(NSNotificationCenter* center) : center_(center) {}
    NotificationObservers(const NotificationObservers&) = delete;
    NotificationObservers& operator=(const NotificationObservers&) = delete;

    ~NotificationObservers() {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& entry : observers_) {
            [center_ removeObserver:entry.second];
        }
    }

    NSNotificationCenter* center() const { return center_; }

    // Observes `name` from any sender; `block` runs on the posting thread.
    void add(std::uint64_t token, NSString* name, void (^block)(NSNotification*)) {
        id observer = [center_ addObserverForName:name object:nil queue:nil usingBlock:block];
        std::lock_guard<std::mutex> guard(mutex_);
        observers_.emplace(token, observer);
    }

    // An unknown token is ignored.
    void remove(std::uint64_t token) {
        id observer = nil;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto found = observers_.find(token);
            if (found == observers_.end()) {
                return;
            }
            observer = found->second;
            observers_.erase(found);
        }
        [center_ removeObserver:observer];
    }

  private:
    NSNotificationCenter* const center_;
    std::mutex mutex_;
    std::map<std::uint64_t, id> observers_;
};

}  // namespace tavlo::mac
