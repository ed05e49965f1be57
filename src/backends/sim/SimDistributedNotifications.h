#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/DistributedNotifications.h"

namespace tavlo {

// The simulated system-wide notification centre. post() may come from any
// thread; each observer of the name is called on the main queue, unless it was
// removed before its turn came.
class SimDistributedNotifications final : public DistributedNotifications {
  public:
    SimDistributedNotifications();

    // Delivers `name` to its observers, as another process would.
    void post(const std::string& name);
    std::size_t observerCount(const std::string& name) const;

    // DistributedNotifications
    Token addObserver(const std::string& name, std::function<void()> handler) override;
    void removeObserver(Token token) override;

  private:
    struct Observer {
        std::string name;
        std::shared_ptr<std::function<void()>> handler;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<Token, Observer> observers;
        Token nextToken = 1;
    };
    // Shared with deliveries still on their way to the main queue.
    std::shared_ptr<State> state_;
};

}  // namespace tavlo
