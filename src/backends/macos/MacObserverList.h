#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "base/MainQueue.h"

namespace tavlo {

// The handlers of one notification centre, by token, for observations whose
// handlers run on the main queue: a notification that arrives on another
// thread is handed over to the main queue, and the handler is looked up only
// there, so a handler removed on the main thread is never called afterwards.
// The system-side observer objects are the sources' business. Copies share
// the same handlers. Any thread.
template <class... Args>
class MacObserverList {
  public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Args&...)>;

    Token add(Handler handler) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        Token token = ++state_->lastToken;
        state_->handlers.emplace(token, std::make_shared<Handler>(std::move(handler)));
        return token;
    }

    // False for an unknown token.
    bool remove(Token token) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->handlers.erase(token) > 0;
    }

    // Runs the handler of `token` with `args` on the main queue: at once when
    // called there, else later.
    void deliver(Token token, Args... args) const {
        std::weak_ptr<State> weakState = state_;
        auto run = [weakState, token, args...] {
            auto state = weakState.lock();
            if (!state) {
                return;
            }
            std::shared_ptr<Handler> handler;
            {
                std::lock_guard<std::mutex> guard(state->mutex);
                auto found = state->handlers.find(token);
                if (found == state->handlers.end()) {
                    return;
                }
                handler = found->second;
            }
            (*handler)(args...);
        };
        if (MainQueue::isCurrent()) {
            run();
        } else {
            MainQueue::shared().async(std::move(run));
        }
    }

  private:
    struct State {
        std::mutex mutex;
        Token lastToken = 0;
        std::map<Token, std::shared_ptr<Handler>> handlers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavlo
