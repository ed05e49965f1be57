#include "platform/macos/MacDistributedNotifications.h"

#import <Foundation/Foundation.h>

#include <map>
#include <mutex>

#include "platform/macos/MacConversions.h"
#include "platform/macos/MacObserverList.h"

namespace tavlo {

struct MacDistributedNotifications::Observers {
    MacObserverList<> handlers;
    std::mutex mutex;
    std::map<Token, id> systemObservers;
};

MacDistributedNotifications::MacDistributedNotifications()
    : observers_(std::make_unique<Observers>()) {}

MacDistributedNotifications::~MacDistributedNotifications() {
    std::lock_guard<std::mutex> guard(observers_->mutex);
    for (auto& [token, observer] : observers_->systemObservers) {
        [[NSDistributedNotificationCenter defaultCenter] removeObserver:observer];
    }
}

DistributedNotifications::Token MacDistributedNotifications::addObserver(
    const std::string& name, std::function<void()> handler) {
    Token token = observers_->handlers.add(std::move(handler));
    MacObserverList<> handlers = observers_->handlers;
    id observer =
        [[NSDistributedNotificationCenter defaultCenter] addObserverForName:mac::toNSString(name)
                                                                     object:nil
                                                                      queue:nil
                                                                 usingBlock:^(NSNotification*) {
                                                                   handlers.deliver(token);
                                                                 }];
    std::lock_guard<std::mutex> guard(observers_->mutex);
    observers_->systemObservers.emplace(token, observer);
    return token;
}

void MacDistributedNotifications::removeObserver(Token token) {
    observers_->handlers.remove(token);
    id observer = nil;
    {
        std::lock_guard<std::mutex> guard(observers_->mutex);
        auto found = observers_->systemObservers.find(token);
        if (found == observers_->systemObservers.end()) {
            return;
        }
        observer = found->second;
        observers_->systemObservers.erase(found);
    }
    [[NSDistributedNotificationCenter defaultCenter] removeObserver:observer];
}

}  // namespace tavlo
