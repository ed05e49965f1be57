#pragma once

#include <memory>

#include "platform/DistributedNotifications.h"

namespace tavlo {

// The system-wide notification centre (NSDistributedNotificationCenter), such
// as "com.apple.accessibility.api" when Accessibility trust changes.
// Notifications are delivered at once, also while the application is
// inactive (when the system would otherwise hold them back). Handlers run on
// the main queue; one removed there is never called again. Any thread.
class MacDistributedNotifications final : public DistributedNotifications {
  public:
    MacDistributedNotifications();
    ~MacDistributedNotifications() override;
    MacDistributedNotifications(const MacDistributedNotifications&) = delete;
    MacDistributedNotifications& operator=(const MacDistributedNotifications&) = delete;

    Token addObserver(const std::string& name, std::function<void()> handler) override;
    void removeObserver(Token token) override;

  private:
    struct Observers;
    std::unique_ptr<Observers> observers_;
};

}  // namespace tavlo
