#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/AccessibilityService.h"

namespace tavlo {

class SimDistributedNotifications;

// The simulated Mac's Accessibility trust for this application. Granting or
// revoking posts the system-wide change notification
// (AccessibilityPermission::axChangedNotification), as the system does when
// any grant changes. In stale mode the grant is in the system but this process
// keeps reading untrusted (a per-process cache, a differently signed copy).
class SimAccessibility final : public AccessibilityService {
  public:
    explicit SimAccessibility(std::shared_ptr<SimDistributedNotifications> notifications);

    // The world. Each call posts the change notification.
    void grant();
    void revoke();
    // Sets the trust without a notification (world set-up before start).
    void setTrusted(bool trusted);
    void setStale(bool stale);
    // The prompt's answer is trusted: the grant arrived between this process's
    // plain read and its prompting read.
    void setPromptFindsTrust(bool finds);
    bool isGranted() const;
    // What this process would read now, without counting it as a read.
    bool readsTrusted() const;
    // The titles of the windows of process `pid`, in order; none makes them
    // unreadable. They can be read only while this process reads trusted.
    void setWindowTitles(std::int32_t pid, std::optional<std::vector<std::string>> titles);
    // How often this process asked with the prompt option set.
    int promptRequests() const;
    // How often this process read its trust.
    int trustReads() const;

    // AccessibilityService
    bool isProcessTrusted() override;
    bool isProcessTrustedWithOptions(bool prompt) override;
    std::optional<std::vector<std::string>> windowTitles(std::int32_t pid) override;

  private:
    bool readsTrustedLocked() const { return granted_ && !stale_; }
    void change(bool granted);

    std::shared_ptr<SimDistributedNotifications> notifications_;
    mutable std::mutex mutex_;
    bool granted_ = false;
    bool stale_ = false;
    bool promptFindsTrust_ = false;
    int promptRequests_ = 0;
    int trustReads_ = 0;
    std::map<std::int32_t, std::vector<std::string>> windowTitles_;
};

}  // namespace tavlo
