#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/Observable.h"
#include "base/Signal.h"
#include "base/Timer.h"
#include "catalogue/TargetApp.h"
#include "permissions/AccessibilityPermission.h"
#include "platform/DistributedNotifications.h"
#include "platform/KeyCaptureStatus.h"

namespace tavlo {

class AccessibilityService;
struct Platform;

// The first-run window's state and actions: it walks the user through the
// Accessibility grant, then names the player the media keys will reach.
// Lives on the main thread: make it there, use it there; every property
// changes there and its observers are called there.
//
// - On the permission step the trust is polled every 0.75 s, and read again
//   0.25 s after the system announces a change of any application's grant.
//   After 30 s without a grant the reopen helper is offered.
// - The grant calls onPermissionGranted at once, so the key tap can start;
//   when it answers that the tap still is not running, the step stays and
//   the tap-failed form is offered instead, with polling stopped.
// - finish() acts once: it stops polling, asks the window to close and calls
//   onFinished. Closing the window calls finish() again, which does nothing.
// - Timers, the notification handler and the Automation answer hold the model
//   weakly; destroying the model removes the notification observer.
// - Services (Services): all required.
class OnboardingModel : public std::enable_shared_from_this<OnboardingModel> {
  public:
    enum class Step { permission, done };

    static constexpr Duration kPollInterval = std::chrono::milliseconds(750);
    static constexpr Duration kReopenHelperDelay = std::chrono::seconds(30);
    static constexpr Duration kChangeSettleDelay = std::chrono::milliseconds(250);

    // What the model uses: the trust and its announcements (the centre kept,
    // so the observer is removed there), and what the recovery buttons use,
    // all required; which way the media keys come in, optional (none on a
    // Mac).
    struct Services {
        AccessibilityService& accessibility;
        std::shared_ptr<DistributedNotifications> notifications;
        AccessibilityPermission::RecoveryServices recovery;
        KeyCaptureStatus* keyCapture = nullptr;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    // Reads the trust; starts nothing until begin().
    static std::shared_ptr<OnboardingModel> make(Services services,
                                                 std::function<void()> onFinished);
    ~OnboardingModel();
    OnboardingModel(const OnboardingModel&) = delete;
    OnboardingModel& operator=(const OnboardingModel&) = delete;

    // Starts the flow: straight to the done step when trusted now (nothing is
    // polled), otherwise the permission step with its poll and helper timer.
    void begin();
    void openSystemSettings();
    void quitAndReopen();
    void fixAndRetry();
    // Stops polling and moves to the done step, trusted or not.
    void skipPermission();
    // Ends onboarding; only the first call acts.
    void finish();

    // The published state.
    Observable<Step>& step() { return step_; }
    // The player the keys will go to, shown on the done step.
    Observable<std::optional<TargetApp>>& routedPlayer() { return routedPlayer_; }
    Observable<bool>& isTrusted() { return isTrusted_; }
    Observable<bool>& showReopenHelper() { return showReopenHelper_; }
    Observable<bool>& showTapFailed() { return showTapFailed_; }
    // The routed player's name while macOS has yet to ask whether Tavlo may
    // send it Apple Events.
    Observable<std::optional<std::string>>& automationPrimerPlayerName() {
        return automationPrimerPlayerName_;
    }

    // Emitted when onboarding finishes, before the completion runs: the
    // window closes on it.
    Signal<>& dismissRequested() { return dismissRequested_; }
    // Set by the window from the coordinator: whether the key tap runs after
    // the grant.
    std::function<bool()> onPermissionGranted;

    // How the media keys come in now, where the desktop has several ways;
    // none on a Mac.
    std::optional<KeyCaptureStatus::Report> keyCaptureReport() const;

    bool hasFinished() const { return hasFinished_; }
    bool isObservingAXChanges() const { return observer_.has_value(); }
    std::shared_ptr<const Timer> pollTimer() const { return pollTimer_; }
    std::shared_ptr<const Timer> reopenHelperTimer() const { return reopenHelperTimer_; }

    struct Key {};
    OnboardingModel(Key, Services services, std::function<void()> onFinished);

  private:
    void pollPermission();
    void advanceToDone();
    std::optional<std::string> computeAutomationPrimer() const;
    void stopPolling();

    const Services services_;
    std::function<void()> onFinished_;
    Logger log_{"onboarding"};
    Signal<> dismissRequested_;
    Observable<Step> step_{Step::permission};
    Observable<std::optional<TargetApp>> routedPlayer_;
    Observable<bool> isTrusted_;
    Observable<bool> showReopenHelper_{false};
    Observable<bool> showTapFailed_{false};
    Observable<std::optional<std::string>> automationPrimerPlayerName_;
    std::shared_ptr<Timer> pollTimer_;
    std::shared_ptr<Timer> reopenHelperTimer_;
    bool hasFinished_ = false;
    std::optional<DistributedNotifications::Token> observer_;
};

}  // namespace tavlo
