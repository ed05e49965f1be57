#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/SerialQueue.h"
#include "base/Signal.h"
#include "catalogue/MediaKey.h"
#include "keys/MediaKeyTapDelegate.h"
#include "platform/Platform.h"

namespace tavlo {

class AccessibilityPermission;
class MediaKeyTap;
class MusicAppController;
class OnboardingWindowController;
class PanelControl;
class StatusItemControl;
struct TargetApp;

// The spine of the application: it owns the media key tap, the Accessibility
// monitor, the status item and the panel, and the onboarding window while
// onboarding runs; it decides for every media key whether it is swallowed
// and which player gets which command, and carries the command to that
// player's controller on a serial queue.
//
// The tap runs while Accessibility is trusted: started at launch when
// trusted, on a change to trusted, after the onboarding grant and at the end
// of onboarding; stopped when trust is lost. Every callback it hands out
// holds it weakly and does nothing once it is gone.
//
// Threads: start(), updateActiveController(), startTap() and every write of
// currentTargetID() on the main thread; the key decision on the tap thread;
// commands, automatic resolution and application launches on commandQueue.
// controllerLock guards activeController and isAutoRouting and is never held
// while calling out.
class AppCoordinator final : public MediaKeyTapDelegate,
                             public std::enable_shared_from_this<AppCoordinator> {
  public:
    // What the coordinator connects besides the tap and the monitor. Each
    // part may be absent (a test, a desktop without a status bar); the
    // coordinator then skips it.
    struct Parts {
        std::shared_ptr<StatusItemControl> statusItem;
        std::shared_ptr<PanelControl> panel;
        // Touched once at start, so that the updater starts.
        std::function<void()> startUpdater;
    };

    // Creates the tap, the Accessibility monitor, the logger, the queue and the
    // lock over `services`, and routes the reports to the status item and the
    // panel; touches nothing on the system. Services: the workspace, the event
    // taps, the Accessibility service and the distributed notification centre
    // for itself, and what the onboarding window and the controllers use; all
    // required.
    static std::shared_ptr<AppCoordinator> make(const Platform& services, Parts parts = {});
    ~AppCoordinator() override;
    AppCoordinator(const AppCoordinator&) = delete;
    AppCoordinator& operator=(const AppCoordinator&) = delete;

    // Main thread, once, in this order: makes this the tap's delegate; wires
    // the status item's click, the panel's choice and the monitor's callbacks;
    // on a first launch starts the tap when trusted and opens the onboarding
    // window, otherwise may show the system's permission prompt and starts the
    // tap when trusted; starts monitoring; pushes the warning and the state;
    // reads the routing mode; touches the updater; and, without waiting, ends
    // helper processes an earlier run left behind (on a utility queue).
    void start();
    // Main thread: re-reads the stored selection and switches the routing mode.
    void updateActiveController();
    // Main thread: starts the key tap (blocking until its thread reports) and
    // reports the outcome.
    void startTap();
    // The pinned target's id, "auto" in automatic mode, none when routing is off.
    std::optional<std::string> currentTargetID() const;

    // The reports, each emitted on the main thread after the coordinator has
    // passed it on to the status item and the panel.
    // Whether the keys now pass through because the selection is unknown.
    Signal<bool>& routingOffReported() { return routingOffReported_; }
    // The key tap failed to start.
    Signal<>& permissionWarningReported() { return permissionWarningReported_; }
    // The tap's running state or the selection may have changed.
    Signal<>& stateReported() { return stateReported_; }

    // The onboarding window while onboarding runs; null otherwise.
    const std::shared_ptr<OnboardingWindowController>& onboardingWindowController() const {
        return onboardingWindowController_;
    }
    // Main thread: the panel's view of the permission and the selection.
    void pushStateToPanel();

    MediaKeyTap& tap() { return *tap_; }
    AccessibilityPermission& permission() { return *permission_; }
    // The serial queue every command runs on, one at a time in key order.
    SerialQueue& commandQueue() { return commandQueue_; }
    // The pinned target's controller; none in the other modes. Any thread.
    std::shared_ptr<MusicAppController> activeController() const;

    // The key decision, on the tap thread: two short locked reads and at most
    // one queued job. Returns whether the event is swallowed.
    bool mediaKeyTap(MediaKeyTap& tap, MediaKey key, bool isKeyDown, bool isRepeat) override;

    struct Key {};
    AppCoordinator(Key, const Platform& services, Parts parts);

  private:
    // Benchmarks time autoController() through it, off the command queue
    // while no key is pending.
    friend class AutoRoutingProbe;

    void reportRoutingOff(bool off);
    void reportPermissionWarning();
    void reportState();
    void permissionChanged(bool trusted);
    bool onboardingGranted();
    void onboardingFinished();
    void setPermissionWarning(bool warning);
    // The status item warns while the keys do not reach Tavlo: without the
    // trust, or with it but a tap the system refused.
    void refreshPermissionWarning();

    void commandJob(bool automatic, const std::shared_ptr<MusicAppController>& controller,
                    MediaKey key);
    void dispatch(MediaKey key, MusicAppController& controller);
    // Automatic routing, on commandQueue only.
    // The controller of the target the keys follow now: the last decision
    // when it is at most 2 s old, else a fresh resolution from the session
    // owner (recorded within 15 s, else one adapter reading of up to 1.5 s),
    // the cached player tabs (rescanned when a browser plays without a known
    // tab), the last resolved target and the first installed player. None
    // when nothing resolves.
    std::shared_ptr<MusicAppController> autoController();
    // The one controller kept for a target for the rest of the run.
    std::shared_ptr<MusicAppController> controllerFor(const TargetApp& target);
    // Opens the first installed catalogue player, if any.
    void launchDefaultPlayer();
    void openApplication(const std::string& url);

    // Its own copy: the services outlive every call into the coordinator.
    const Platform services_;
    std::shared_ptr<MediaKeyTap> tap_;
    std::shared_ptr<AccessibilityPermission> permission_;
    Parts parts_;
    // The panel's choices and the monitor's changes, from start() on.
    std::vector<Connection> connections_;
    std::shared_ptr<OnboardingWindowController> onboardingWindowController_;
    Signal<bool> routingOffReported_;
    Signal<> permissionWarningReported_;
    Signal<> stateReported_;
    Logger log_{"coordinator"};
    SerialQueue commandQueue_;

    mutable std::mutex controllerLock_;
    std::shared_ptr<MusicAppController> activeController_;  // guarded
    bool isAutoRouting_ = false;                            // guarded

    std::optional<std::string> currentTargetID_;  // main thread

    // commandQueue only.
    std::map<std::string, std::shared_ptr<MusicAppController>> autoControllers_;
    struct Resolution {
        std::string id;
        TimePoint at;
    };
    std::optional<Resolution> lastAutoResolution_;
};

}  // namespace tavlo
