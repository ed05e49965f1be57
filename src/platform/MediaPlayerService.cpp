#include "platform/MediaPlayerService.h"

namespace tavlo {

std::optional<MediaPlayerInfo> MediaPlayerService::nowPlaying(
    const std::vector<MediaPlayerInfo>& players) {
    const MediaPlayerInfo* best = nullptr;
    for (const MediaPlayerInfo& player : players) {
        if (player.playingOrder == 0) {
            continue;
        }
        const bool better =
            !best || (player.isPlaying && !best->isPlaying) ||
            (player.isPlaying == best->isPlaying && player.playingOrder > best->playingOrder);
        if (better) {
            best = &player;
        }
    }
    return best ? std::optional<MediaPlayerInfo>(*best) : std::nullopt;
}

}  // namespace tavlo
