#include "backends/macos/MacDistributedNotifications.h"

#import <Foundation/Foundation.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/MacNotificationObservers.h"
#include "backends/macos/MacObserverList.h"

namespace tavlo {

struct MacDistributedNotifications::Observers {
    MacObserverList<> handlers;
    mac::NotificationObservers system{[NSDistributedNotificationCenter defaultCenter]};
};

MacDistributedNotifications::MacDistributedNotifications()
    : observers_(std::make_unique<Observers>()) {}

MacDistributedNotifications::~MacDistributedNotifications() = default;

DistributedNotifications::Token MacDistributedNotifications::addObserver(
    const std::string& name, std::function<void()> handler) {
    Token token = observers_->handlers.add(std::move(handler));
    MacObserverList<> handlers = observers_->handlers;
    observers_->system.add(token, mac::toNSString(name), ^(NSNotification*) {
      handlers.deliver(token);
    });
    return token;
}

void MacDistributedNotifications::removeObserver(Token token) {
    observers_->handlers.remove(token);
    observers_->system.remove(token);
}

}  // namespace tavlo
