#pragma once

#include "platform/KeyEventPoster.h"

namespace tavlo {

// Quartz keyboard events (CGEventSourceCreate, CGEventCreateKeyboardEvent)
// posted to one process (CGEventPostToPid). A KeyboardEvent is a value, so
// posting makes the system's event again, from a HID-system source, with the
// value's key, direction and flags set explicitly. Any thread.
class MacKeyEventPoster final : public KeyEventPoster {
  public:
    std::optional<KeyboardEvent> createKeyboardEvent(EventSourceState state, std::uint16_t keyCode,
                                                     bool keyDown) override;
    void postToPid(const KeyboardEvent& event, std::int32_t pid) override;
};

}  // namespace tavlo
