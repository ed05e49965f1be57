#include "backends/macos/MacDistributedNotifications.h"

#import <Foundation/Foundation.h>

#include <map>
#include <mutex>

#include "backends/macos/MacConversions.h"
#include "backends/macos/MacObserverList.h"

// Runs a block for each notification it is sent.
@interface TavloDistributedObserver : NSObject
- (instancetype)initWithBlock:(void (^)(void))block;
- (void)receive:(NSNotification*)note;
@end

@implementation TavloDistributedObserver {
    void (^_block)(void);
}

- (instancetype)initWithBlock:(void (^)(void))block {
    if ((self = [super init])) {
        _block = [block copy];
    }
    return self;
}

- (void)receive:(NSNotification*)note {
    (void)note;
    _block();
}
@end

namespace tavlo {

// AppKit suspends the distributed centre's delivery while the application
// is inactive, which a menu-bar agent nearly always is; an observer that
// asks for immediate delivery is served regardless (the block-based
// registration cannot ask for it).
struct MacDistributedNotifications::Observers {
    MacObserverList<> handlers;
    std::mutex mutex;
    std::map<Token, TavloDistributedObserver*> system;

    ~Observers() {
        NSDistributedNotificationCenter* center = [NSDistributedNotificationCenter defaultCenter];
        std::lock_guard<std::mutex> guard(mutex);
        for (auto& entry : system) {
            [center removeObserver:entry.second];
        }
    }
};

MacDistributedNotifications::MacDistributedNotifications()
    : observers_(std::make_unique<Observers>()) {}

MacDistributedNotifications::~MacDistributedNotifications() = default;

DistributedNotifications::Token MacDistributedNotifications::addObserver(
    const std::string& name, std::function<void()> handler) {
    Token token = observers_->handlers.add(std::move(handler));
    MacObserverList<> handlers = observers_->handlers;
    @autoreleasepool {
        TavloDistributedObserver* observer = [[TavloDistributedObserver alloc] initWithBlock:^{
          handlers.deliver(token);
        }];
        [[NSDistributedNotificationCenter defaultCenter]
                   addObserver:observer
                      selector:@selector(receive:)
                          name:mac::toNSString(name)
                        object:nil
            suspensionBehavior:NSNotificationSuspensionBehaviorDeliverImmediately];
        std::lock_guard<std::mutex> guard(observers_->mutex);
        observers_->system.emplace(token, observer);
    }
    return token;
}

void MacDistributedNotifications::removeObserver(Token token) {
    observers_->handlers.remove(token);
    TavloDistributedObserver* observer = nil;
    {
        std::lock_guard<std::mutex> guard(observers_->mutex);
        auto found = observers_->system.find(token);
        if (found == observers_->system.end()) {
            return;
        }
        observer = found->second;
        observers_->system.erase(found);
    }
    [[NSDistributedNotificationCenter defaultCenter] removeObserver:observer];
}

}  // namespace tavlo
