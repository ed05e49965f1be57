#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo {

// One reading of the system's now-playing record, as the system gives it. A
// plain value.
struct NowPlayingRecord {
    // The process identifier of the record's owner; 0 or less when none.
    std::int32_t ownerProcessIdentifier = 0;
    std::string title;   // may be empty
    std::string artist;  // empty when the record has none
    // The artwork's encoded bytes, undecoded; none when the record has none.
    std::optional<std::string> artwork;
    bool isPlaying = false;
};

}  // namespace tavlo
