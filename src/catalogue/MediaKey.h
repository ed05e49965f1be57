#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/KeyCodes.h"

namespace tavlo {

// The hardware media keys, by the special-key codes that the system carries in
// the first data word of a system-defined key event.
enum class MediaKey : std::int32_t {
    playPause = SpecialKey::kPlay,
    next = SpecialKey::kNext,
    previous = SpecialKey::kPrevious,
    fast = SpecialKey::kFast,
    rewind = SpecialKey::kRewind,
};

// The key with that raw value; none outside 16 to 20.
std::optional<MediaKey> mediaKeyFromRawValue(std::int32_t rawValue);
constexpr std::int32_t rawValue(MediaKey key) {
    return static_cast<std::int32_t>(key);
}
// The case name ("playPause"), as log lines show it.
std::string_view toString(MediaKey key);

}  // namespace tavlo
