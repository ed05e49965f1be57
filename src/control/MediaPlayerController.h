#pragma once

#include "base/Logger.h"
#include "control/MusicAppController.h"
#include "platform/MediaPlayerService.h"

namespace tavlo {

// Drives a player through the desktop's media-player interface: the command
// goes to the player listed under the target's bundle identifier, or for a
// web player to the first one (a browser's) whose page is on its hosts. A player
// that is not listed gets nothing and one info line (category
// "mediaplayers"); one that cannot do the command is told nothing by the
// service, which logs it.
class MediaPlayerController final : public MusicAppController {
  public:
    // `players` outlives the controller.
    MediaPlayerController(TargetApp targetApp, MediaPlayerService& players);

    const TargetApp& targetApp() const override { return targetApp_; }
    void playPause() override;
    void nextTrack() override;
    void previousTrack() override;

  private:
    void send(MediaPlayerCommand command);

    TargetApp targetApp_;
    MediaPlayerService& players_;
    Logger log_{"mediaplayers"};
};

}  // namespace tavlo
