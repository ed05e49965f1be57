#include "backends/sim/SimAccessibility.h"

#include "backends/sim/SimDistributedNotifications.h"
#include "backends/sim/SimLog.h"
#include "permissions/AccessibilityPermission.h"

namespace tavlo {

SimAccessibility::SimAccessibility(std::shared_ptr<SimDistributedNotifications> notifications)
    : notifications_(std::move(notifications)) {}

void SimAccessibility::grant() {
    change(true);
}

void SimAccessibility::revoke() {
    change(false);
}

void SimAccessibility::change(bool granted) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        granted_ = granted;
    }
    simLog().info(granted ? "Accessibility granted" : "Accessibility revoked");
    notifications_->post(std::string(AccessibilityPermission::axChangedNotification));
}

void SimAccessibility::setTrusted(bool trusted) {
    std::lock_guard<std::mutex> guard(mutex_);
    granted_ = trusted;
}

void SimAccessibility::setStale(bool stale) {
    std::lock_guard<std::mutex> guard(mutex_);
    stale_ = stale;
}

void SimAccessibility::setPromptFindsTrust(bool finds) {
    std::lock_guard<std::mutex> guard(mutex_);
    promptFindsTrust_ = finds;
}

bool SimAccessibility::readsTrusted() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return readsTrustedLocked();
}

bool SimAccessibility::isGranted() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return granted_;
}

int SimAccessibility::promptRequests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return promptRequests_;
}

int SimAccessibility::trustReads() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return trustReads_;
}

bool SimAccessibility::isProcessTrusted() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++trustReads_;
    return readsTrustedLocked();
}

bool SimAccessibility::isProcessTrustedWithOptions(bool prompt) {
    bool trusted = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++trustReads_;
        if (prompt) {
            ++promptRequests_;
            if (promptFindsTrust_) {
                granted_ = true;
                stale_ = false;
            }
        }
        trusted = readsTrustedLocked();
    }
    if (prompt && !trusted) {
        simLog().info("Accessibility prompt shown");
    }
    return trusted;
}

void SimAccessibility::setWindowTitles(std::int32_t pid,
                                       std::optional<std::vector<std::string>> titles) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (titles) {
        windowTitles_[pid] = std::move(*titles);
    } else {
        windowTitles_.erase(pid);
    }
}

std::optional<std::vector<std::string>> SimAccessibility::windowTitles(std::int32_t pid) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = windowTitles_.find(pid);
    if (!readsTrustedLocked() || it == windowTitles_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace tavlo
