#include "backends/linux/MprisMediaPlayerService.h"

#include "backends/linux/MprisTargets.h"
#include "base/ThreadCheck.h"
#include "keys/TargetAppRegistry.h"
#include "platform/NotificationCenter.h"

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

MprisMediaPlayerService::MprisMediaPlayerService(
    std::shared_ptr<MprisPlayers> players,
    std::shared_ptr<NotificationCenter> workspaceNotifications)
    : players_(std::move(players)), rows_(std::make_shared<Rows>()) {
    // The bus outlives this connection (both are held here), so the raw
    // pointer cannot dangle; the rows' record is shared with the listener,
    // which may still run on the bus thread as this object goes.
    MprisPlayers* bus = players_.get();
    changes_ = players_->changed.connect(
        [bus, rows = rows_, notifications = std::move(workspaceNotifications)] {
            if (rows->update(*bus) && notifications) {
                notifications->post(
                    Notification{NotificationNames::kWorkspaceMediaPlayersDidChange, std::nullopt});
            }
        });
    rows_->update(*players_);
}

bool MprisMediaPlayerService::Rows::update(const MprisPlayers& bus) {
    // The table is read under the lock, so that of two updates (the first on
    // the constructing thread, the next on the bus thread) the later one
    // reads the later table and sets the registry last.
    std::lock_guard<std::mutex> guard(mutex);
    const std::vector<MprisPlayer> players = bus.players();
    std::vector<TargetApp> targets;
    for (const MprisPlayer& player : players) {
        targets.push_back(MprisTargets::target(player));
    }
    if (targets == last) {
        return false;
    }
    last = std::move(targets);
    TargetAppRegistry::setSystemPlayers(MprisTargets::systemPlayers(players));
    return true;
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
