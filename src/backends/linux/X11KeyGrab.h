#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "catalogue/MediaKey.h"
#include "platform/EventTapService.h"

namespace tavlo {

// The media keys on an X11 display, captured by key grabs on the root window
// through xcb, behind the event-tap interface.
//
// - createTap() opens its own connection to the display and grabs
//   XF86AudioPlay, XF86AudioPause, XF86AudioNext, XF86AudioPrev,
//   XF86AudioForward and XF86AudioRewind on every keycode that carries them
//   (with Shift where the keysym is the keycode's shifted level), each with
//   every combination of Num Lock and Caps Lock. It returns none
//   when the display cannot be opened or another client already grabs one of
//   the keys (the server answers BadAccess); it then holds no grab, and
//   refusal() says why. The tap's parameters mean nothing here.
// - A grabbed key reaches the callback as the tap's own system-defined event
//   (the key code in bits 16 to 31 of its first data word, the state in bits
//   8 to 15, the repeat flag in bit 0); Forward and Rewind come as the fast
//   and rewind keys. A held key repeats as further key-downs with the repeat
//   flag (the connection asks XKB for detectable auto-repeat, so the server
//   sends no release between them), then one key-up.
// - Events are read on a thread of the port's own and handed to the run loop
//   the port was attached to; the callback runs there, one event at a time.
//   The key is grabbed whatever the callback answers.
// - A change of the keyboard mapping (MappingNotify) grabs the keys again on
//   their new keycodes.
// - invalidate() releases the grabs and closes the connection; no callback
//   follows its return.
class X11KeyGrab final : public EventTapService {
  public:
    // Why the last createTap() returned none.
    struct Refusal {
        enum class Reason { noDisplay, keyTaken };
        Reason reason = Reason::keyTaken;
        // The key another client holds, by its keysym name ("XF86AudioPlay").
        std::string keyName;
        bool operator==(const Refusal&) const = default;
    };

    // On `display` (":1"); the empty name means $DISPLAY.
    explicit X11KeyGrab(std::string display = {});
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    // The media key an X keysym stands for; none for any other keysym.
    static std::optional<MediaKey> mediaKeyForKeysym(std::uint32_t keysym);

    std::optional<Refusal> refusal() const;

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    class Port;

    const std::string display_;
    mutable std::mutex mutex_;
    std::optional<Refusal> refusal_;  // guarded
};

}  // namespace tavlo
