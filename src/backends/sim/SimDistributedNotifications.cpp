#include "backends/sim/SimDistributedNotifications.h"

#include <vector>

#include "base/MainQueue.h"

namespace tavlo {

SimDistributedNotifications::SimDistributedNotifications() : state_(std::make_shared<State>()) {}

void SimDistributedNotifications::post(const std::string& name) {
    std::vector<Token> tokens;
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        for (const auto& [token, observer] : state_->observers) {
            if (observer.name == name) {
                tokens.push_back(token);
            }
        }
    }
    for (Token token : tokens) {
        MainQueue::shared().async([weak = std::weak_ptr<State>(state_), token] {
            auto state = weak.lock();
            if (!state) {
                return;
            }
            std::shared_ptr<std::function<void()>> handler;
            {
                std::lock_guard<std::mutex> guard(state->mutex);
                auto it = state->observers.find(token);
                if (it == state->observers.end()) {
                    return;
                }
                handler = it->second.handler;
            }
            (*handler)();
        });
    }
}

std::size_t SimDistributedNotifications::observerCount(const std::string& name) const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    std::size_t count = 0;
    for (const auto& [token, observer] : state_->observers) {
        count += observer.name == name ? 1 : 0;
    }
    return count;
}

DistributedNotifications::Token SimDistributedNotifications::addObserver(
    const std::string& name, std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    Token token = state_->nextToken++;
    state_->observers[token] =
        Observer{name, std::make_shared<std::function<void()>>(std::move(handler))};
    return token;
}

void SimDistributedNotifications::removeObserver(Token token) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->observers.erase(token);
}

}  // namespace tavlo
