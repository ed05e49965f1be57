#include "backends/sim/SimNativePlayers.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimLog.h"
#include "backends/sim/SimNowPlaying.h"

namespace tavlo {

namespace {

using Transport = SimNativePlayers::Transport;

// The scriptable players' transport selectors.
struct Selector {
    std::string_view name;
    Transport command;
};
constexpr Selector kSelectors[] = {
    {"playpause", Transport::playPause},
    {"nextTrack", Transport::next},
    {"previousTrack", Transport::previous},
};

// The state a scriptable player reports: the four-character codes 'kPSP'
// (playing) and 'kPSp' (paused).
constexpr std::string_view kPlayerState = "playerState";
constexpr std::int64_t kPlaying = 0x6B505350;
constexpr std::int64_t kPaused = 0x6B505370;

// Key codes and the modifier flags a player reads.
constexpr std::uint16_t kSpace = 49;
constexpr std::uint16_t kLeftArrow = 123;
constexpr std::uint16_t kRightArrow = 124;
constexpr std::uint16_t kP = 35;
constexpr std::uint16_t kN = 45;
constexpr std::uint64_t kNone = 0;
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kOption = 0x80000;
constexpr std::uint64_t kCommand = 0x100000;
constexpr std::uint64_t kModifiers = kShift | kControl | kOption | kCommand;

struct Key {
    std::uint16_t code;
    std::uint64_t modifiers;
};

// The players driven by keys: play/pause is Space for each; next and previous
// are their own.
struct KeyedPlayer {
    std::string_view bundleID;
    Key next;
    Key previous;
};

constexpr Key kSpaceKey{kSpace, kNone};

const std::vector<KeyedPlayer>& keyedPlayers() {
    auto arrows = [](std::string_view bundleID, std::uint64_t modifiers) {
        return KeyedPlayer{bundleID, {kRightArrow, modifiers}, {kLeftArrow, modifiers}};
    };
    static const std::vector<KeyedPlayer> players{
        arrows("com.tidal.desktop", kCommand),
        arrows("com.deezer.deezer-desktop", kControl),
        arrows("com.qobuz.QobuzDesktop", kControl),
        arrows("com.amazon.music", kNone),
        arrows("com.soundcloud.desktop", kShift),
        arrows("com.daftcloud.desktop", kCommand),
        arrows("tv.plex.plexamp", kNone),
        arrows("com.electron.pocket-casts", kNone),
        arrows("org.videolan.vlc", kCommand),
        KeyedPlayer{"com.github.th-ch.youtube-music", {kN, kShift}, {kP, kShift}},
        arrows("com.coppertino.Vox", kCommand),
        arrows("co.brushedtype.doppler-macos", kCommand),
    };
    return players;
}

bool pressed(const SimKeyEventPoster::PostedKeyEvent& event, Key key) {
    return event.keyCode == key.code && (event.flags & kModifiers) == key.modifiers;
}

}  // namespace

SimNativePlayers::SimNativePlayers(std::shared_ptr<SimNowPlaying> nowPlaying,
                                   std::shared_ptr<SimAudioProcesses> audio,
                                   std::shared_ptr<SimScriptingBridge> bridge)
    : nowPlaying_(std::move(nowPlaying)), audio_(std::move(audio)), bridge_(std::move(bridge)) {}

void SimNativePlayers::receiveAppleEvent(const SimScriptingBridge::ReceivedAppleEvent& event) {
    if (event.error) {
        return;
    }
    for (const Selector& selector : kSelectors) {
        if (event.selector == selector.name) {
            act(event.bundleID, event.application, selector.command);
        }
    }
}

void SimNativePlayers::receiveKey(const SimKeyEventPoster::PostedKeyEvent& event) {
    if (!event.keyDown) {
        return;
    }
    for (const KeyedPlayer& player : keyedPlayers()) {
        if (event.bundleID != player.bundleID) {
            continue;
        }
        if (pressed(event, kSpaceKey)) {
            act(event.bundleID, event.application, Transport::playPause);
        } else if (pressed(event, player.next)) {
            act(event.bundleID, event.application, Transport::next);
        } else if (pressed(event, player.previous)) {
            act(event.bundleID, event.application, Transport::previous);
        }
    }
}

void SimNativePlayers::act(const std::string& bundleID, const std::string& name,
                           Transport command) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (command != Transport::playPause) {
        simLog().info("%{public}s skips to the %{public}s track", name,
                      command == Transport::next ? "next" : "previous");
        nowPlaying_->applyOwnersCommand(bundleID, command == Transport::next
                                                      ? SimNowPlaying::kNextTrack
                                                      : SimNowPlaying::kPreviousTrack);
        return;
    }
    auto reported = bridge_->property(bundleID, std::string(kPlayerState));
    auto sound = audio_->producesSound(bundleID);
    bool wasPlaying = playing_[bundleID];
    if (sound) {
        wasPlaying = *sound;
    }
    if (reported && reported->is_number_integer()) {
        wasPlaying = reported->get<std::int64_t>() == kPlaying;
    }
    // The session, when the player owns it, decides: its flag is what the
    // system shows.
    auto session = nowPlaying_->applyOwnersCommand(bundleID, SimNowPlaying::kTogglePlayPause);
    bool playing = session.value_or(!wasPlaying);
    simLog().info("%{public}s %{public}s", name, playing ? "plays" : "pauses");
    playing_[bundleID] = playing;
    if (sound) {
        audio_->setRunningOutput(bundleID, playing);
    }
    if (reported) {
        bridge_->setProperty(bundleID, std::string(kPlayerState), playing ? kPlaying : kPaused);
    }
}

}  // namespace tavlo
