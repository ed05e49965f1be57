#include "control/MediaPlayerController.h"

namespace tavlo {

namespace {

constexpr const char* kNotRunning = "%{public}s is not running; command not sent";

}  // namespace

MediaPlayerController::MediaPlayerController(TargetApp targetApp, MediaPlayerService& players)
    : targetApp_(std::move(targetApp)), players_(players) {}

void MediaPlayerController::playPause() {
    send(MediaPlayerCommand::playPause);
}
void MediaPlayerController::nextTrack() {
    send(MediaPlayerCommand::next);
}
void MediaPlayerController::previousTrack() {
    send(MediaPlayerCommand::previous);
}

void MediaPlayerController::send(MediaPlayerCommand command) {
    MediaPlayerService& players = players_;
    const std::optional<WebPlayerTarget> web = targetApp_.webTarget();
    for (const MediaPlayerInfo& player : players.players()) {
        const bool drives =
            web ? web->matches(player.url) : player.applicationID == targetApp_.bundleID;
        if (drives) {
            players.send(player.playerID, command);
            return;
        }
    }
    log_.info(kNotRunning, targetApp_.displayName);
}

}  // namespace tavlo
