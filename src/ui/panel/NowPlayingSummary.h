#pragma once

#include <memory>
#include <string>

#include "platform/Image.h"

namespace tavlo {

// What the now-playing card describes: nothing, a player that runs without
// telling what it plays, or a track.
struct NowPlayingSummary {
    enum class Kind { idle, runningNoInfo, track };
    Kind kind = Kind::idle;
    // track only
    std::string title;
    std::string artist;
    std::shared_ptr<const Image> artwork;
    bool isPlaying = false;
    // runningNoInfo only
    std::string playerName;
};

}  // namespace tavlo
