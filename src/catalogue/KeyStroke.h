#pragma once

#include <cstdint>

#include "base/Json.h"

namespace tavlo {

// Modifier masks in the platform's event-flag encoding.
namespace ModifierFlags {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t command = 0x100000;
}  // namespace ModifierFlags

// One synthetic key press: a macOS virtual key code and a modifier mask.
struct KeyStroke {
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;

    // The flags as the platform's event flags, bit for bit.
    std::uint64_t eventFlags() const { return flags; }

    bool operator==(const KeyStroke&) const = default;
};

// Keyed-record form: exactly the keys "keyCode" and "flags".
void to_json(Json& json, const KeyStroke& stroke);
void from_json(const Json& json, KeyStroke& stroke);

}  // namespace tavlo
