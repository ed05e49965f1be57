#include "backends/linux/MprisMediaPlayerService.h"

#include "backends/linux/MprisTargets.h"
#include "base/ThreadCheck.h"
#include "keys/TargetAppRegistry.h"

namespace tavlo {

namespace {

MediaPlayerInfo info(const MprisPlayer& player) {
    MediaPlayerInfo info;
    info.playerID = player.busName;
    info.applicationID = MprisTargets::applicationID(player);
    info.name = player.identity;
    info.desktopEntry = player.desktopEntry;
    info.processIdentifier = player.processID;
    info.isPlaying = player.isPlaying();
    info.canPlay = player.canPlay;
    info.canGoNext = player.canGoNext;
    info.canGoPrevious = player.canGoPrevious;
    info.title = player.title;
    for (const std::string& artist : player.artists) {
        info.artist += (info.artist.empty() ? "" : ", ") + artist;
    }
    info.artworkURL = player.artUrl;
    info.url = player.url;
    info.playingOrder = player.playingOrder;
    return info;
}

}  // namespace

MprisMediaPlayerService::MprisMediaPlayerService(std::shared_ptr<MprisPlayers> players)
    : players_(std::move(players)) {
    // The bus outlives this connection (both are held here), so the raw
    // pointer cannot dangle.
    MprisPlayers* bus = players_.get();
    changes_ = players_->changed.connect([bus] {
        TargetAppRegistry::setSystemPlayers(MprisTargets::systemPlayers(bus->players()));
    });
    TargetAppRegistry::setSystemPlayers(MprisTargets::systemPlayers(players_->players()));
}

std::vector<MediaPlayerInfo> MprisMediaPlayerService::players() {
    std::vector<MediaPlayerInfo> list;
    for (const MprisPlayer& player : players_->players()) {
        list.push_back(info(player));
    }
    return list;
}

bool MprisMediaPlayerService::send(const std::string& playerID, MediaPlayerCommand command) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MprisMediaPlayerService::send");
    return players_->send(playerID, command);
}

}  // namespace tavlo
