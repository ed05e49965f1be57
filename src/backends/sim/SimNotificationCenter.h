#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/NotificationCenter.h"

namespace tavlo {

// A notification centre of the simulated Mac (the default centre or the
// workspace's): observers by name, handlers on the main thread. Safe from any
// thread.
class SimNotificationCenter final : public NotificationCenter,
                                    public std::enable_shared_from_this<SimNotificationCenter> {
  public:
    Token addObserver(const std::string& name, Handler handler) override;
    void removeObserver(Token token) override;
    void post(const Notification& notification) override;
    // How many observers `name` has now.
    std::size_t observerCount(const std::string& name) const;

  private:
    void deliver(const Notification& notification);

    struct Observer {
        std::string name;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::map<Token, Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace tavlo
