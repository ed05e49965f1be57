#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/WindowID.h"

namespace tavlo {

enum class InputEventType { leftMouseDown, leftMouseUp, rightMouseDown, rightMouseUp, keyDown };

// Modifier flags of an input event, with the platform's values.
namespace ModifierFlags {
inline constexpr std::uint64_t kCapsLock = 1ULL << 16;
inline constexpr std::uint64_t kShift = 1ULL << 17;
inline constexpr std::uint64_t kControl = 1ULL << 18;
inline constexpr std::uint64_t kOption = 1ULL << 19;
inline constexpr std::uint64_t kCommand = 1ULL << 20;
// Carried by the keypad's keys and by the arrow keys.
inline constexpr std::uint64_t kNumericPad = 1ULL << 21;
inline constexpr std::uint64_t kHelp = 1ULL << 22;
// Carried by the function keys and by the arrow keys.
inline constexpr std::uint64_t kFunction = 1ULL << 23;
// The flags that do not depend on the keyboard device.
inline constexpr std::uint64_t kDeviceIndependentMask = 0xFFFF0000ULL;
}  // namespace ModifierFlags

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
