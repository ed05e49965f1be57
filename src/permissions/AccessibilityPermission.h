#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/Signal.h"
#include "base/Timer.h"
#include "platform/DistributedNotifications.h"

namespace tavlo {

class AccessibilityService;
class ApplicationShell;
class ProcessLauncher;
class Workspace;

// Watches this application's Accessibility trust (the media key tap needs it)
// and carries the recovery actions the interface offers. Lives on the main
// thread: create it there with std::make_shared, and use it there.
//
// - Monitoring polls the trust every 3 s while untrusted and every 10 s while
//   trusted (tolerance half the period), and re-checks 0.25 s after the
//   system announces a change of any application's grant.
// - trustChanged is emitted with the new trust whenever it changes.
// - The platform can keep reading untrusted after a grant. A system-wide
//   change seen while this process still reads untrusted raises
//   staleTrustSuspected, at most once per untrusted period.
// - Whenever trust is observed, the preferences remember that this Mac has
//   granted it before, which later suppresses the launch-time system prompt.
// - Services: the Accessibility service and the distributed notification
//   centre, both required; the recovery actions name their own.
class AccessibilityPermission : public std::enable_shared_from_this<AccessibilityPermission> {
  public:
    // Posted by the system when any application's Accessibility grant changes.
    static constexpr std::string_view axChangedNotification = "com.apple.accessibility.api";
    static constexpr std::string_view settingsURLString =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    static constexpr Duration kUntrustedCheckInterval = seconds(3.0);
    static constexpr Duration kTrustedCheckInterval = seconds(10.0);
    static constexpr Duration kChangeSettleDelay = seconds(0.25);

    // What the recovery actions use; all required. Services live as long as
    // the context they were installed in.
    struct RecoveryServices {
        Workspace& workspace;
        ApplicationShell& shell;
        ProcessLauncher& processes;
    };

    // Reads the trust from `accessibility`; listens on `notifications` once
    // monitoring (kept, so the observer is removed there).
    AccessibilityPermission(AccessibilityService& accessibility,
                            std::shared_ptr<DistributedNotifications> notifications);
    // Removes the notification observer if one was registered.
    ~AccessibilityPermission();
    AccessibilityPermission(const AccessibilityPermission&) = delete;
    AccessibilityPermission& operator=(const AccessibilityPermission&) = delete;

    // The launch-time check: shows the system's permission prompt when
    // untrusted, unless this Mac has granted the permission before.
    void promptIfNeeded();
    // Starts the periodic check and listens for system-wide changes. Once
    // started, monitoring runs for the life of the object.
    void startMonitoring();

    bool isTrusted() const { return isTrusted_; }
    bool sawChangeWhileUntrusted() const { return sawChangeWhileUntrusted_; }
    bool isObservingAXChanges() const { return observer_.has_value(); }
    // The trust-check timer while monitoring.
    std::shared_ptr<const Timer> timer() const { return timer_; }

    // Emitted on the main thread.
    Signal<bool>& trustChanged() { return trustChanged_; }
    Signal<>& staleTrustSuspected() { return staleTrustSuspected_; }

    // Opens the Accessibility page of the system settings.
    static void openSystemSettings(Workspace& workspace);
    // Starts a new instance of this application, then quits this one, also
    // when the new instance could not be started.
    static void relaunch(const RecoveryServices& services);
    // Clears this application's Accessibility record with tccutil (off the
    // main thread, failures ignored, a tool still running after 10 s
    // terminated), then reopens the settings page.
    static void resetAndReopenSettings(const RecoveryServices& services);

  private:
    void noteTrusted();
    void scheduleTimer();
    void check();
    void axPermissionsMayHaveChanged();

    AccessibilityService& accessibility_;
    Logger log_{"coordinator"};
    Signal<bool> trustChanged_;
    Signal<> staleTrustSuspected_;
    bool isTrusted_ = false;
    bool sawChangeWhileUntrusted_ = false;
    std::shared_ptr<Timer> timer_;
    const std::shared_ptr<DistributedNotifications> notifications_;
    std::optional<DistributedNotifications::Token> observer_;
};

}  // namespace tavlo
