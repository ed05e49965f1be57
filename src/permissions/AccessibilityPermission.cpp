#include "permissions/AccessibilityPermission.h"

#include <string>
#include <vector>

#include "base/ConcurrentQueue.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/ThreadCheck.h"
#include "base/Weak.h"
#include "platform/AccessibilityService.h"
#include "platform/ApplicationShell.h"
#include "platform/CollectedRun.h"
#include "platform/ProcessLauncher.h"
#include "platform/Workspace.h"
#include "settings/Preferences.h"

namespace tavlo {

namespace {

constexpr std::string_view kSkippingPrompt =
    "untrusted at launch, but this Mac has granted before; skipping the system prompt (stale "
    "cache or a differently-signed copy) and leaving it to the panel";
constexpr std::string_view kStaleTrust =
    "accessibility changed system-wide but we still read untrusted; offering relaunch (stale "
    "trust cache)";
constexpr std::string_view kNoBundleLocation =
    "relaunch: the application's location is unknown; quitting without a new instance";

constexpr const char* kTccutil = "/usr/bin/tccutil";
constexpr const char* kTccutilReset = "reset";
constexpr const char* kTccutilService = "Accessibility";
// A tccutil that has not ended by then is terminated; the page opens anyway.
constexpr Duration kTccutilLimit = std::chrono::seconds(10);

}  // namespace

AccessibilityPermission::AccessibilityPermission(
    AccessibilityService& accessibility, std::shared_ptr<DistributedNotifications> notifications)
    : accessibility_(accessibility),
      isTrusted_(accessibility_.isProcessTrusted()),
      notifications_(std::move(notifications)) {
    if (isTrusted_) {
        Preferences::setHasBeenAccessibilityTrusted(true);
    }
}

AccessibilityPermission::~AccessibilityPermission() {
    if (observer_) {
        notifications_->removeObserver(*observer_);
    }
}

void AccessibilityPermission::noteTrusted() {
    Preferences::setHasBeenAccessibilityTrusted(true);
}

void AccessibilityPermission::promptIfNeeded() {
    TAVLO_CHECK_MAIN_THREAD("AccessibilityPermission");
    AccessibilityService& service = accessibility_;
    isTrusted_ = service.isProcessTrusted();
    if (isTrusted_) {
        noteTrusted();
        return;
    }
    if (Preferences::hasBeenAccessibilityTrusted()) {
        log_.info(kSkippingPrompt);
        return;
    }
    isTrusted_ = service.isProcessTrustedWithOptions(true);
    if (isTrusted_) {
        noteTrusted();
    }
}

void AccessibilityPermission::startMonitoring() {
    TAVLO_CHECK_MAIN_THREAD("AccessibilityPermission");
    if (isTrusted_) {
        noteTrusted();
    }
    scheduleTimer();
    if (!observer_) {
        observer_ = notifications_->addObserver(
            std::string(axChangedNotification),
            weakly(shared_from_this(),
                   [](AccessibilityPermission& self) { self.axPermissionsMayHaveChanged(); }));
    }
}

void AccessibilityPermission::scheduleTimer() {
    if (timer_) {
        timer_->invalidate();
    }
    Duration interval = isTrusted_ ? kTrustedCheckInterval : kUntrustedCheckInterval;
    timer_ = Timer::scheduled(
        interval, interval / 2, Repeats::repeating,
        weakly(shared_from_this(), [](AccessibilityPermission& self) { self.check(); }));
}

void AccessibilityPermission::check() {
    TAVLO_CHECK_MAIN_THREAD("AccessibilityPermission");
    bool trusted = accessibility_.isProcessTrusted();
    if (trusted == isTrusted_) {
        return;
    }
    isTrusted_ = trusted;
    if (trusted) {
        noteTrusted();
        sawChangeWhileUntrusted_ = false;
    }
    scheduleTimer();
    trustChanged_.emit(trusted);
}

void AccessibilityPermission::axPermissionsMayHaveChanged() {
    MainQueue::shared().asyncAfter(kChangeSettleDelay,
                                   weakly(shared_from_this(), [](AccessibilityPermission& self) {
                                       self.check();
                                       if (self.isTrusted_ || self.sawChangeWhileUntrusted_) {
                                           return;
                                       }
                                       self.sawChangeWhileUntrusted_ = true;
                                       self.log_.info(kStaleTrust);
                                       self.staleTrustSuspected_.emit();
                                   }));
}

void AccessibilityPermission::openSystemSettings(Workspace& workspace) {
    workspace.openURL(std::string(settingsURLString));
}

void AccessibilityPermission::relaunch(const RecoveryServices& services) {
    auto quit = [shell = &services.shell](bool /*launched*/) {
        MainQueue::shared().async([shell] { shell->terminate(); });
    };
    std::optional<std::string> location = services.shell.bundleURL();
    if (!location) {
        Logger("coordinator").error(kNoBundleLocation);
        quit(false);
        return;
    }
    OpenConfiguration configuration;
    configuration.createsNewApplicationInstance = true;
    services.workspace.openApplication(*location, configuration, quit);
}

void AccessibilityPermission::resetAndReopenSettings(const RecoveryServices& services) {
    std::string bundleID = services.shell.bundleIdentifier().value_or(std::string(kAppIdentifier));
    globalQueue(QualityOfService::userInitiated)
        .async([launcher = &services.processes, workspace = &services.workspace, bundleID] {
            LaunchRequest request;
            request.executable = kTccutil;
            request.arguments = {kTccutilReset, kTccutilService, bundleID};
            request.standardOutput = OutputMode::nullDevice;
            request.standardError = OutputMode::nullDevice;
            CollectedRun::run(*launcher, std::move(request), kTccutilLimit);
            MainQueue::shared().async([workspace] { openSystemSettings(*workspace); });
        });
}

}  // namespace tavlo
