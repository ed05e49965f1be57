#pragma once

#include <memory>
#include <mutex>

#include "catalogue/MediaKey.h"
#include "platform/EventTapService.h"
#include "platform/KeyCaptureStatus.h"

namespace tavlo {

class PortalShortcuts;
class X11KeyGrab;

// The media keys on a Linux desktop, behind the event-tap interface, tried
// in this order: the desktop portal's global shortcuts (Wayland), the X11
// key grab where there is a display, and the keys the user's bound commands
// send (command mode), always.
//
// - createTap() returns the first port granted; none when the portal and the
//   grab both refused (no portal, no display, a key another program holds),
//   which the core reports as a refused tap. Each step logs its outcome.
// - keyCaptureReport() says which of them took the keys at the latest
//   createTap(), and the key another program holds when the grab was refused.
// - sendCommandKey() hands one press (down, then up) to the callback of the
//   latest createTap() request, granted or not, on the calling thread: the
//   commands work where no capture does. Before any request it does nothing.
class LinuxKeyCapture final : public EventTapService, public KeyCaptureStatus {
  public:
    using Capture = KeyCaptureStatus::Way;

    // Either source may be absent.
    LinuxKeyCapture(std::shared_ptr<PortalShortcuts> portal, std::shared_ptr<X11KeyGrab> grab);
    LinuxKeyCapture(const LinuxKeyCapture&) = delete;
    LinuxKeyCapture& operator=(const LinuxKeyCapture&) = delete;

    // What takes the keys since the latest createTap().
    Capture capture() const;
    // Any thread.
    void sendCommandKey(MediaKey key);

    // KeyCaptureStatus
    Report keyCaptureReport() const override;

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    const std::shared_ptr<PortalShortcuts> portal_;
    const std::shared_ptr<X11KeyGrab> grab_;
    mutable std::mutex mutex_;
    Callback commandCallback_;                 // guarded
    Capture capture_ = Capture::commandsOnly;  // guarded
    std::string heldKey_;                      // guarded
};

}  // namespace tavlo
