#include "ui/onboarding/OnboardingModel.h"

#include <utility>

#include "base/MainQueue.h"
#include "base/ThreadCheck.h"
#include "base/Weak.h"
#include "keys/TargetAppRegistry.h"
#include "permissions/AccessibilityPermission.h"
#include "permissions/AutomationPermission.h"
#include "platform/AccessibilityService.h"
#include "platform/Platform.h"

namespace tavlo {

namespace {
constexpr std::string_view kGranted = "Accessibility permission granted during onboarding";
constexpr std::string_view kTapFailed = "tap failed to start despite grant; offering Quit & Reopen";
constexpr std::string_view kFixAndRetry =
    "user-initiated Accessibility reset + reopen from onboarding";

bool isScriptingBridgePlayer(const std::optional<TargetApp>& app) {
    return app && app->method.isScriptingBridge();
}
}  // namespace

OnboardingModel::Services OnboardingModel::Services::of(const Platform& platform) {
    return {*platform.accessibility,
            platform.distributedNotifications,
            {*platform.workspace, *platform.shell, *platform.processes},
            platform.keyCapture.get()};
}

std::optional<KeyCaptureStatus::Report> OnboardingModel::keyCaptureReport() const {
    if (!services_.keyCapture) {
        return std::nullopt;
    }
    return services_.keyCapture->keyCaptureReport();
}

std::shared_ptr<OnboardingModel> OnboardingModel::make(Services services,
                                                       std::function<void()> onFinished) {
    return std::make_shared<OnboardingModel>(Key{}, std::move(services), std::move(onFinished));
}

OnboardingModel::OnboardingModel(Key, Services services, std::function<void()> onFinished)
    : services_(std::move(services)),
      onFinished_(std::move(onFinished)),
      isTrusted_(services_.accessibility.isProcessTrusted()) {}

OnboardingModel::~OnboardingModel() {
    if (pollTimer_) {
        pollTimer_->invalidate();
    }
    if (reopenHelperTimer_) {
        reopenHelperTimer_->invalidate();
    }
    if (observer_) {
        services_.notifications->removeObserver(*observer_);
    }
}

void OnboardingModel::begin() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingModel");
    if (services_.accessibility.isProcessTrusted()) {
        isTrusted_.set(true);
        advanceToDone();
        return;
    }
    step_.set(Step::permission);
    showReopenHelper_.set(false);
    showTapFailed_.set(false);
    if (reopenHelperTimer_) {
        reopenHelperTimer_->invalidate();
    }
    reopenHelperTimer_ = Timer::scheduled(kReopenHelperDelay, Duration::zero(), Repeats::once,
                                          weakly(shared_from_this(), [](OnboardingModel& self) {
                                              self.showReopenHelper_.set(true);
                                          }));
    if (pollTimer_) {
        pollTimer_->invalidate();
    }
    pollTimer_ = Timer::scheduled(
        kPollInterval, Duration::zero(), Repeats::repeating,
        weakly(shared_from_this(), [](OnboardingModel& self) { self.pollPermission(); }));
    if (!observer_) {
        observer_ = services_.notifications->addObserver(
            std::string(AccessibilityPermission::axChangedNotification),
            weakly(shared_from_this(), [](OnboardingModel& self) {
                MainQueue::shared().asyncAfter(
                    kChangeSettleDelay, weakly(self.shared_from_this(), [](OnboardingModel& model) {
                        model.pollPermission();
                    }));
            }));
    }
}

void OnboardingModel::pollPermission() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingModel");
    // A check the notification scheduled can arrive after polling stopped.
    if (!pollTimer_ || step_.get() != Step::permission ||
        !services_.accessibility.isProcessTrusted()) {
        return;
    }
    log_.info(kGranted);
    stopPolling();
    isTrusted_.set(true);
    if (onPermissionGranted && !onPermissionGranted()) {
        log_.info(kTapFailed);
        showReopenHelper_.set(false);
        showTapFailed_.set(true);
        return;
    }
    advanceToDone();
}

void OnboardingModel::advanceToDone() {
    std::optional<TargetApp> routed;
    if (auto id = TargetAppRegistry::defaultInstalledID()) {
        routed = TargetAppRegistry::app(*id);
    }
    routedPlayer_.set(routed);
    automationPrimerPlayerName_.set(computeAutomationPrimer());
    step_.set(Step::done);
    if (automationPrimerPlayerName_.get() || !isScriptingBridgePlayer(routed) ||
        AutomationPermission::cachedStatus(routed->bundleID)) {
        return;
    }
    AutomationPermission::refreshStatus(
        routed->bundleID,
        weakly(shared_from_this(), [name = routed->displayName](OnboardingModel& self,
                                                                AutomationStatus status) {
            if (self.step_.get() == Step::done && status == AutomationStatus::notDetermined) {
                self.automationPrimerPlayerName_.set(name);
            }
        }));
}

std::optional<std::string> OnboardingModel::computeAutomationPrimer() const {
    const std::optional<TargetApp>& routed = routedPlayer_.get();
    if (!isScriptingBridgePlayer(routed)) {
        return std::nullopt;
    }
    if (AutomationPermission::cachedStatus(routed->bundleID) != AutomationStatus::notDetermined) {
        return std::nullopt;
    }
    return routed->displayName;
}

void OnboardingModel::stopPolling() {
    if (pollTimer_) {
        pollTimer_->invalidate();
        pollTimer_.reset();
    }
    if (reopenHelperTimer_) {
        reopenHelperTimer_->invalidate();
        reopenHelperTimer_.reset();
    }
    if (observer_) {
        services_.notifications->removeObserver(*observer_);
        observer_.reset();
    }
}

void OnboardingModel::openSystemSettings() {
    AccessibilityPermission::openSystemSettings(services_.recovery.workspace);
}

void OnboardingModel::quitAndReopen() {
    AccessibilityPermission::relaunch(services_.recovery);
}

void OnboardingModel::fixAndRetry() {
    log_.info(kFixAndRetry);
    AccessibilityPermission::resetAndReopenSettings(services_.recovery);
}

void OnboardingModel::skipPermission() {
    stopPolling();
    advanceToDone();
}

void OnboardingModel::finish() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingModel");
    if (hasFinished_) {
        return;
    }
    hasFinished_ = true;
    stopPolling();
    dismissRequested_.emit();
    if (onFinished_) {
        onFinished_();
    }
}

}  // namespace tavlo
