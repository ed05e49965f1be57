#include "backends/sim/SimNotificationCenter.h"

#include <vector>

#include "base/MainQueue.h"

namespace tavlo {

NotificationCenter::Token SimNotificationCenter::addObserver(const std::string& name,
                                                             Handler handler) {
    std::lock_guard<std::mutex> guard(mutex_);
    Token token = nextToken_++;
    observers_[token] = Observer{name, std::move(handler)};
    return token;
}

void SimNotificationCenter::removeObserver(Token token) {
    std::lock_guard<std::mutex> guard(mutex_);
    observers_.erase(token);
}

std::size_t SimNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::size_t count = 0;
    for (const auto& [token, observer] : observers_) {
        count += observer.name == name ? 1 : 0;
    }
    return count;
}

void SimNotificationCenter::post(const Notification& notification) {
    if (MainQueue::isCurrent()) {
        deliver(notification);
        return;
    }
    MainQueue::shared().async([weak = weak_from_this(), notification] {
        if (auto self = weak.lock()) {
            self->deliver(notification);
        }
    });
}

void SimNotificationCenter::deliver(const Notification& notification) {
    std::vector<Token> tokens;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& [token, observer] : observers_) {
            if (observer.name == notification.name) {
                tokens.push_back(token);
            }
        }
    }
    // Each handler is looked up again: an earlier one may have removed it.
    for (Token token : tokens) {
        Handler handler;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = observers_.find(token);
            if (it == observers_.end()) {
                continue;
            }
            handler = it->second.handler;
        }
        handler(notification);
    }
}

}  // namespace tavlo
