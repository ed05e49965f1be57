#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/EventTapService.h"

namespace tavlo {

// The media keys through the desktop portal's global shortcuts
// (`org.freedesktop.portal.GlobalShortcuts`), the way a Wayland desktop
// offers them, behind the event-tap interface.
//
// - createTap() connects to the session bus and returns at once: none when
//   there is no bus or no portal on it, else a port whose own thread creates
//   a portal session and binds three shortcuts ("play-pause", "next",
//   "previous") with the media keys as their preferred triggers. The portal
//   may refuse or not answer within the answer limit; the outcome is logged
//   and handed to createTap()'s `outcome`, on the port's thread, once; a port
//   invalidated before the answer hands it a refusal without a log line.
//   refusal() says why the last request was refused, in a line for the log.
// - `Activated` of a shortcut is its key-down and `Deactivated` its key-up;
//   they reach the callback on the run loop the port was attached to.
// - Each port has its own bus connection and a thread that runs its loop;
//   invalidate() closes the portal session and ends the thread.
class PortalShortcuts final : public EventTapService {
  public:
    static constexpr int kAnswerLimitMilliseconds = 2000;
    // Whether the portal bound the shortcuts.
    using Outcome = std::function<void(bool granted)>;

    // An empty `busAddress` is the user's session bus.
    explicit PortalShortcuts(std::string busAddress = {},
                             std::chrono::milliseconds answerLimit =
                                 std::chrono::milliseconds(kAnswerLimitMilliseconds));
    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    // Why the last request was refused; empty after a granted or pending one.
    std::string refusal() const;

    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters, Callback callback,
                                            Outcome outcome);

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    class Port;
    struct Refusal {
        std::mutex mutex;
        std::string reason;  // guarded
        void set(std::string why);
    };

    const std::string busAddress_;
    const std::chrono::milliseconds answerLimit_;
    const std::shared_ptr<Refusal> refusal_ = std::make_shared<Refusal>();
};

}  // namespace tavlo
