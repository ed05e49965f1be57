#pragma once

#include <memory>

#include "backends/linux/MprisPlayers.h"
#include "platform/MediaPlayerService.h"

namespace tavlo {

// The media-player service over the MPRIS players of a bus. Keeps the
// registry's system players (TargetAppRegistry::setSystemPlayers) in step
// with the bus, on the bus thread, from construction on. Any thread.
class MprisMediaPlayerService final : public MediaPlayerService {
  public:
    explicit MprisMediaPlayerService(std::shared_ptr<MprisPlayers> players);
    MprisMediaPlayerService(const MprisMediaPlayerService&) = delete;
    MprisMediaPlayerService& operator=(const MprisMediaPlayerService&) = delete;

    std::vector<MediaPlayerInfo> players() override;
    bool send(const std::string& playerID, MediaPlayerCommand command) override;

    MprisPlayers& bus() { return *players_; }

  private:
    std::shared_ptr<MprisPlayers> players_;
    Connection changes_;
};

}  // namespace tavlo
