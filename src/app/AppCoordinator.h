#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/SerialQueue.h"
#include "keys/MediaKey.h"
#include "keys/MediaKeyTapDelegate.h"

namespace tavlo {

class AccessibilityPermission;
class MediaKeyTap;
class MusicAppController;
struct TargetApp;

// The spine of the application: it owns the media key tap and the Accessibility
// monitor, decides for every media key whether it is swallowed and which
// player gets which command, and carries the command to that player's
// controller on a serial queue.
//
// Threads: start(), updateActiveController(), startTap() and every write of
// currentTargetID() on the main thread; the key decision on the tap thread;
// commands, automatic resolution and application launches on commandQueue.
// controllerLock guards activeController and isAutoRouting and is never held
// while calling out.
class AppCoordinator final : public MediaKeyTapDelegate,
                             public std::enable_shared_from_this<AppCoordinator> {
  public:
    // Creates the tap, the Accessibility monitor, the logger, the queue and the
    // lock; touches nothing on the system.
    static std::shared_ptr<AppCoordinator> make();
    ~AppCoordinator() override;
    AppCoordinator(const AppCoordinator&) = delete;
    AppCoordinator& operator=(const AppCoordinator&) = delete;

    // Main thread, once: makes this the tap's delegate, starts the tap when
    // Accessibility is trusted, and reads the routing mode.
    void start();
    // Main thread: re-reads the stored selection and switches the routing mode.
    void updateActiveController();
    // Main thread: starts the key tap (blocking until its thread reports) and
    // reports the outcome.
    void startTap();
    // The pinned target's id, "auto" in automatic mode, none when routing is off.
    std::optional<std::string> currentTargetID() const;

    // The reports. Set before start(); called on the main thread.
    // Whether the keys now pass through because the selection is unknown.
    std::function<void(bool routingOff)> reportRoutingOff;
    // The key tap failed to start.
    std::function<void()> reportPermissionWarning;
    // The tap's running state or the selection may have changed.
    std::function<void()> reportState;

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
    explicit AppCoordinator(Key);

  private:
    void commandJob(bool automatic, const std::shared_ptr<MusicAppController>& controller,
                    MediaKey key);
    void dispatch(MediaKey key, MusicAppController& controller);
    // Automatic routing, on commandQueue only.
    std::shared_ptr<MusicAppController> autoController();
    std::shared_ptr<MusicAppController> controllerFor(const TargetApp& target);
    void launchDefaultPlayer();
    void openApplication(const std::string& url);

    std::shared_ptr<MediaKeyTap> tap_;
    std::shared_ptr<AccessibilityPermission> permission_;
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
