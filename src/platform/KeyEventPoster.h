#pragma once

#include <cstdint>
#include <optional>

namespace tavlo {

// A synthetic keyboard event before it is posted.
struct KeyboardEvent {
    std::uint16_t keyCode = 0;
    bool keyDown = false;
    std::uint64_t flags = 0;  // the platform's event flags
};

// The event-source state a synthetic event is created from.
enum class EventSourceState : std::int32_t {
    privateState = -1,
    combinedSession = 0,
    hidSystem = 1
};

// Quartz keyboard event creation and posting to one process. Any thread.
class KeyEventPoster {
  public:
    virtual ~KeyEventPoster() = default;
    // A key event from a source in `state`; its flags are whatever the source
    // adds. None when the system cannot create it.
    virtual std::optional<KeyboardEvent> createKeyboardEvent(EventSourceState state,
                                                             std::uint16_t keyCode,
                                                             bool keyDown) = 0;
    // Posts the event to the process `pid` only, not to the focused application.
    virtual void postToPid(const KeyboardEvent& event, std::int32_t pid) = 0;
};

}  // namespace tavlo
