#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/KeyCodes.h"
#include "platform/WindowID.h"

namespace tavlo {

enum class InputEventType { leftMouseDown, leftMouseUp, rightMouseDown, rightMouseUp, keyDown };

// A mouse or keyboard event as this application receives it.
struct InputEvent {
    InputEventType type = InputEventType::leftMouseDown;
    // The window of this application the event belongs to; none for events in
    // no window of ours (a global monitor's, a click on the desktop).
    std::optional<WindowID> window;
    // Key events only: the virtual key code, the modifier flags and the
    // characters typed, ignoring modifiers.
    std::uint16_t keyCode = 0;
    std::uint64_t modifierFlags = 0;
    std::string charactersIgnoringModifiers;
    bool operator==(const InputEvent&) const = default;
};

}  // namespace tavlo
