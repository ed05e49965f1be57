#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo {

// One client process of the audio system that produces sound. A plain value.
struct AudioProcess {
    std::int32_t processIdentifier = 0;  // 0 when the system names none
    // The application identifier it runs as (a bundle identifier; a media
    // player's id on Linux); none when it has none.
    std::optional<std::string> bundleID;
    // The process it works for (a browser's audio helper names the
    // browser); 0 when none is known.
    std::int32_t responsibleProcessIdentifier = 0;
};

}  // namespace tavlo
