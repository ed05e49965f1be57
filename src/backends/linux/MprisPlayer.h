#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo {

// What one MPRIS 2 player on the bus says of itself. A value.
struct MprisPlayer {
    std::string busName;         // org.mpris.MediaPlayer2.<name>[.instance…]
    std::string uniqueName;      // the connection that owns it (":1.42")
    std::int32_t processID = 0;  // the owner's process; 0 while unknown
    std::string identity;
    std::string desktopEntry;
    std::string playbackStatus;  // "Playing", "Paused" or "Stopped"; empty while unknown
    std::string title;
    std::vector<std::string> artists;
    std::string artUrl;
    std::string url;
    std::string trackID;
    bool canPlay = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    // Grows each time any player starts playing; 0 for one that never did.
    std::uint64_t playingOrder = 0;

    bool isPlaying() const { return playbackStatus == "Playing"; }
    bool operator==(const MprisPlayer&) const = default;
};

}  // namespace tavlo
