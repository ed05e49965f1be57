#pragma once

#include "catalogue/TargetApp.h"

namespace tavlo {

// Turns the three transport commands into what one player understands.
// Called on the coordinator's command queue, one command at a time; a command
// may block that queue briefly, never the main thread. Commands report
// nothing to the caller: failures are logged.
class MusicAppController {
  public:
    virtual ~MusicAppController() = default;

    // The player this controller drives.
    virtual const TargetApp& targetApp() const = 0;
    virtual void playPause() = 0;
    virtual void nextTrack() = 0;
    virtual void previousTrack() = 0;
};

}  // namespace tavlo
