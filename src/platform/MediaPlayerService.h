#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo {

// The transport commands a desktop media player takes.
enum class MediaPlayerCommand { playPause, next, previous };

// One player as the desktop's media-player interface shows it.
struct MediaPlayerInfo {
    // Names this one player among all (its bus name on Linux).
    std::string playerID;
    // The application identifier the workspace lists the player's process
    // under: a catalogue player's bundle identifier, or the player's own id.
    std::string applicationID;
    std::string name;
    std::string desktopEntry;            // empty when it names none
    std::int32_t processIdentifier = 0;  // 0 while unknown
    bool isPlaying = false;
    bool canPlay = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    std::string title;
    std::string artist;
    std::string artworkURL;  // file:// or https://; empty when none
    std::string url;         // the location it plays; empty when none
    // Grows each time a player starts playing: the largest is the latest.
    std::uint64_t playingOrder = 0;
    bool operator==(const MediaPlayerInfo&) const = default;
};

// The desktop's media players and their transport commands (MPRIS 2 on
// Linux). Any thread. Calls are bounded by a short limit: a player that does
// not answer costs that limit and no more.
class MediaPlayerService {
  public:
    virtual ~MediaPlayerService() = default;
    // The players running now, in the order they appeared.
    virtual std::vector<MediaPlayerInfo> players() = 0;
    // Sends `command` to the player `playerID`. A player that says it cannot
    // do it is told nothing, with a log line. False when it is not listed, is
    // told nothing, fails or does not answer within the limit.
    virtual bool send(const std::string& playerID, MediaPlayerCommand command) = 0;

    // The player the desktop's now-playing session is: the one playing that
    // started last, else the one that played last; none when none ever
    // played. A paused player whose track changes does not become it.
    static std::optional<MediaPlayerInfo> nowPlaying(const std::vector<MediaPlayerInfo>& players);
};

}  // namespace tavlo
