#pragma once

#include <cstdint>

namespace tavlo {

// The keyboard's numbers as the core speaks them, whatever the system: macOS
// virtual key codes, the special-key types of system-defined key events and
// the modifier masks of event flags. A backend on another system translates
// its own key events into these. Every key code the code base names is here.

// Virtual key codes (the ANSI layout's positions, not the characters typed).
namespace KeyCode {
inline constexpr std::uint16_t kA = 0;
inline constexpr std::uint16_t kS = 1;
inline constexpr std::uint16_t kD = 2;
inline constexpr std::uint16_t kF = 3;
inline constexpr std::uint16_t kH = 4;
inline constexpr std::uint16_t kG = 5;
inline constexpr std::uint16_t kZ = 6;
inline constexpr std::uint16_t kX = 7;
inline constexpr std::uint16_t kC = 8;
inline constexpr std::uint16_t kV = 9;
inline constexpr std::uint16_t kB = 11;
inline constexpr std::uint16_t kQ = 12;
inline constexpr std::uint16_t kW = 13;
inline constexpr std::uint16_t kE = 14;
inline constexpr std::uint16_t kR = 15;
inline constexpr std::uint16_t kY = 16;
inline constexpr std::uint16_t kT = 17;
inline constexpr std::uint16_t kO = 31;
inline constexpr std::uint16_t kU = 32;
inline constexpr std::uint16_t kI = 34;
inline constexpr std::uint16_t kP = 35;
inline constexpr std::uint16_t kL = 37;
inline constexpr std::uint16_t kJ = 38;
inline constexpr std::uint16_t kK = 40;
inline constexpr std::uint16_t kN = 45;
inline constexpr std::uint16_t kM = 46;
inline constexpr std::uint16_t kReturn = 36;
inline constexpr std::uint16_t kTab = 48;
inline constexpr std::uint16_t kSpace = 49;
inline constexpr std::uint16_t kEscape = 53;
inline constexpr std::uint16_t kKeypadEnter = 76;
inline constexpr std::uint16_t kLeftArrow = 123;
inline constexpr std::uint16_t kRightArrow = 124;
inline constexpr std::uint16_t kDownArrow = 125;
inline constexpr std::uint16_t kUpArrow = 126;
// What a backend reports for a key that has no code here.
inline constexpr std::uint16_t kUnknown = 0xFFFF;
}  // namespace KeyCode

// The special-key types a system-defined key event carries in bits 16 to 31
// of its first data word: the media keys and the keys beside them.
namespace SpecialKey {
inline constexpr std::int32_t kSoundUp = 0;
inline constexpr std::int32_t kSoundDown = 1;
inline constexpr std::int32_t kBrightnessUp = 2;
inline constexpr std::int32_t kBrightnessDown = 3;
inline constexpr std::int32_t kMute = 7;
inline constexpr std::int32_t kPlay = 16;
inline constexpr std::int32_t kNext = 17;
inline constexpr std::int32_t kPrevious = 18;
inline constexpr std::int32_t kFast = 19;
inline constexpr std::int32_t kRewind = 20;
}  // namespace SpecialKey

// Modifier masks of the event flags.
namespace ModifierFlags {
inline constexpr std::uint64_t kNone = 0;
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

}  // namespace tavlo
