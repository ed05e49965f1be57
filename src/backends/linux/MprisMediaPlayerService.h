#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "backends/linux/MprisPlayers.h"
#include "catalogue/TargetApp.h"
#include "platform/MediaPlayerService.h"

namespace tavlo {

class NotificationCenter;

// The media-player service over the MPRIS players of a bus. Keeps the
// registry's system players (TargetAppRegistry::setSystemPlayers) in step
// with the bus, on the bus thread, from construction on; whenever the
// targets the players stand for change (a player appears or leaves, or its
// name or page changes what it stands for) it posts
// kWorkspaceMediaPlayersDidChange on `workspaceNotifications` (when given),
// whose observers run on the main thread. Any thread.
class MprisMediaPlayerService final : public MediaPlayerService {
  public:
    explicit MprisMediaPlayerService(
        std::shared_ptr<MprisPlayers> players,
        std::shared_ptr<NotificationCenter> workspaceNotifications = nullptr);
    MprisMediaPlayerService(const MprisMediaPlayerService&) = delete;
    MprisMediaPlayerService& operator=(const MprisMediaPlayerService&) = delete;

    std::vector<MediaPlayerInfo> players() override;
    bool send(const std::string& playerID, MediaPlayerCommand command) override;

    MprisPlayers& bus() { return *players_; }

  private:
    // The targets last set in the registry.
    struct Rows {
        // Sets the registry from the players of `bus` when the targets they
        // stand for changed; whether they did.
        bool update(const MprisPlayers& bus);
        std::mutex mutex;
        // Guarded by mutex; none before the first update, which always sets.
        std::optional<std::vector<TargetApp>> last;
    };

    std::shared_ptr<MprisPlayers> players_;
    std::shared_ptr<Rows> rows_;
    Connection changes_;
};

}  // namespace tavlo
