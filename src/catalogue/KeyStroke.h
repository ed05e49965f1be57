#pragma once

#include <cstdint>

#include "base/JsonFwd.h"
#include "platform/KeyCodes.h"

namespace tavlo {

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
