#pragma once

#include <memory>

#include "platform/NotificationCenter.h"

namespace tavlo {

// A notification centre of this process over NSNotificationCenter: the
// default centre, or the shared workspace's (where the system posts the
// application activations and space changes). Observers see every
// notification of their name whoever posts it, on the main queue. A
// notification about an application carries it from the workspace's
// application key; one posted here carries the given application in the
// user information under keys of this application. Any thread.
class MacNotificationCenter final : public NotificationCenter {
  public:
    enum class Kind { defaultCenter, workspace };

    explicit MacNotificationCenter(Kind kind);
    ~MacNotificationCenter() override;
    MacNotificationCenter(const MacNotificationCenter&) = delete;
    MacNotificationCenter& operator=(const MacNotificationCenter&) = delete;

    Token addObserver(const std::string& name, Handler handler) override;
    void removeObserver(Token token) override;
    void post(const Notification& notification) override;

  private:
    struct Observers;
    std::unique_ptr<Observers> observers_;
};

}  // namespace tavlo
