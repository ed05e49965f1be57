#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/Image.h"

namespace tavlo {

// What the now-playing card shows for the target player. A value with three
// cases:
// - track: a track is known (title, artist that may be empty, an optional
//   picture, whether it plays);
// - runningNoInfo: the player runs but nothing is known about what it plays;
// - idle: no target, the target is not running, or it has no current track.
// Equality leaves the picture out: a picture that arrives later for the same
// track is no change.
class NowPlayingState {
  public:
    enum class Kind { idle, track, runningNoInfo };

    NowPlayingState() = default;  // idle
    static NowPlayingState idle() { return {}; }
    static NowPlayingState track(std::string title, std::string artist,
                                 std::shared_ptr<const Image> artwork, bool isPlaying);
    static NowPlayingState runningNoInfo(std::string playerName);

    Kind kind() const;
    bool isTrack() const { return kind() == Kind::track; }
    bool isIdle() const { return kind() == Kind::idle; }
    bool isRunningNoInfo() const { return kind() == Kind::runningNoInfo; }

    // The track's fields; empty (false, none) for the other cases.
    const std::string& title() const;
    const std::string& artist() const;
    const std::shared_ptr<const Image>& artwork() const;
    bool isPlaying() const;
    // The player's name of runningNoInfo; empty for the other cases.
    const std::string& playerName() const;

    // "idle", "runningNoInfo(<name>)" or "track(<title>, <artist>, art: <bool>,
    // playing: <bool>)", as log lines and transcripts show it.
    std::string description() const;

    bool operator==(const NowPlayingState& other) const;

  private:
    struct Track {
        std::string title;
        std::string artist;
        std::shared_ptr<const Image> artwork;
        bool isPlaying = false;
    };
    struct RunningNoInfo {
        std::string playerName;
    };
    std::variant<std::monostate, Track, RunningNoInfo> value_;
};

}  // namespace tavlo
