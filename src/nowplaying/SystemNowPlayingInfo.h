#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace tavlo {

// One reading of the system's now-playing record. A plain value.
struct SystemNowPlayingInfo {
    // The session owner's bundle identifier; none when its process identifier
    // is 0 or less, no running application has it, or that one has none.
    std::optional<std::string> bundleID;
    std::string title;                     // always present, may be empty
    std::string artist;                    // empty when the record has none
    std::shared_ptr<const Image> artwork;  // none when absent or undecodable
    bool isPlaying = false;
};

}  // namespace tavlo
