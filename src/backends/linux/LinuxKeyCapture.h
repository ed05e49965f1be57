#pragma once

#include <memory>
#include <mutex>

#include "catalogue/MediaKey.h"
#include "platform/EventTapService.h"
#include "platform/KeyCaptureStatus.h"

namespace tavlo {

class LinuxKeyCaptureTrust;
class PortalShortcuts;
class X11KeyGrab;

// The media keys on a Linux desktop, behind the event-tap interface, tried
// in this order: the desktop portal's global shortcuts (Wayland), the X11
// key grab where there is a display, and the keys the user's bound commands
// send (command mode), always.
//
// - createTap() never waits for the portal's answer. Where a portal is on the
//   bus it returns a port at once and the capture is pending: the answer
//   comes on the portal's thread and is handed to the main queue, which keeps
//   the portal or falls back to the grab behind the same port. Without a
//   portal it returns the grab's port, or none when the grab is refused too
//   (no display, a key another program holds), which the core reports as a
//   refused tap. Each step logs its outcome.
// - A capture that takes the keys tells the trust given to reportTo() that
//   they are captured (the core's Accessibility grant on this desktop). One
//   that ends with the commands alone after the portal's answer, when the
//   tap's start has long returned, tells it that they are not: that is how
//   the core learns of it. A refusal known at the start is the refused tap.
// - keyCaptureReport() says which of them took the keys at the latest
//   settled createTap(), and the key another program holds when the grab was
//   refused.
// - sendCommandKey() hands one press (down, then up) to the callback of the
//   latest createTap() request, granted or not, on the calling thread: the
//   commands work where no capture does. Before any request it does nothing.
class LinuxKeyCapture final : public EventTapService,
                              public KeyCaptureStatus,
                              public std::enable_shared_from_this<LinuxKeyCapture> {
  public:
    using Capture = KeyCaptureStatus::Way;

    // Either source may be absent.
    LinuxKeyCapture(std::shared_ptr<PortalShortcuts> portal, std::shared_ptr<X11KeyGrab> grab);
    LinuxKeyCapture(const LinuxKeyCapture&) = delete;
    LinuxKeyCapture& operator=(const LinuxKeyCapture&) = delete;

    // What takes the keys since the latest settled createTap().
    Capture capture() const;
    // Whether the latest createTap() still waits for the portal's answer.
    bool isPending() const;
    // Where the capture says whether it holds the keys; may be empty.
    void reportTo(std::shared_ptr<LinuxKeyCaptureTrust> trust);
    // Any thread.
    void sendCommandKey(MediaKey key);

    // KeyCaptureStatus
    Report keyCaptureReport() const override;

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    class PendingPort;

    // Tries the grab, then settles on it or on the commands alone.
    // `answered`: after the portal's answer.
    std::shared_ptr<EventTapPort> settle(const EventTapParameters& parameters,
                                         const Callback& callback, bool answered);
    // On the main queue.
    // `request`: the createTap() it answers; only the latest counts.
    void portalAnswered(int request, const std::shared_ptr<PendingPort>& port, bool granted);
    void record(Capture capture, std::string heldKey, bool answered);

    const std::shared_ptr<PortalShortcuts> portal_;
    const std::shared_ptr<X11KeyGrab> grab_;
    mutable std::mutex mutex_;
    Callback commandCallback_;                     // guarded
    Capture capture_ = Capture::commandsOnly;      // guarded
    std::string heldKey_;                          // guarded
    bool pending_ = false;                         // guarded
    int request_ = 0;                              // guarded
    EventTapParameters parameters_;                // guarded
    std::shared_ptr<LinuxKeyCaptureTrust> trust_;  // guarded
};

}  // namespace tavlo
