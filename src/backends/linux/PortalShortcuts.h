#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/EventTapService.h"

namespace tavlo {

// The media keys through the desktop portal's global shortcuts
// (`org.freedesktop.portal.GlobalShortcuts`), the way a Wayland desktop
// offers them, behind the event-tap interface.
//
// - createTap() connects to the session bus, creates a portal session and
//   binds three shortcuts ("play-pause", "next", "previous") with the media
//   keys as their preferred triggers. It returns none when there is no bus,
//   the portal offers no global shortcuts, or the portal refuses or does not
//   answer within kAnswerLimitMilliseconds; refusal() then says why in a line
//   for the log.
// - `Activated` of a shortcut is its key-down and `Deactivated` its key-up;
//   they reach the callback on the run loop the port was attached to.
// - Each port has its own bus connection and a thread that runs its loop;
//   invalidate() closes the portal session and ends the thread.
class PortalShortcuts final : public EventTapService {
  public:
    static constexpr int kAnswerLimitMilliseconds = 2000;

    // An empty `busAddress` is the user's session bus.
    explicit PortalShortcuts(std::string busAddress = {});
    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    // Why the last createTap() returned none; empty after a granted one.
    std::string refusal() const;

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    class Port;

    const std::string busAddress_;
    mutable std::mutex mutex_;
    std::string refusal_;  // guarded
};

}  // namespace tavlo
