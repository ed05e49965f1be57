#pragma once

#include <cstdint>

#include "base/Logger.h"
#include "catalogue/KeyMap.h"
#include "control/MusicAppController.h"

namespace tavlo {

class KeyEventPoster;
class Workspace;

// Drives a player by posting its shortcuts to its process: a key down, then a
// key up, each carrying exactly the stroke's flags (0 clears whatever the
// event source would add). The events go to that one process, so the player
// need not be in front. A player that does not run gets nothing and one info
// line (category "keystrokes").
class KeystrokeController final : public MusicAppController {
  public:
    // What it uses: the workspace that lists the player and the poster of key
    // events; both required.
    struct Services {
        Workspace& workspace;
        KeyEventPoster& keyEvents;
    };

    KeystrokeController(TargetApp targetApp, KeyMap keyMap, Services services);

    const TargetApp& targetApp() const override { return targetApp_; }
    const KeyMap& keyMap() const { return keyMap_; }
    void playPause() override;
    void nextTrack() override;
    void previousTrack() override;

    // Posts one key press to process `pid` through `poster`, without lookup
    // or logging. An event the system cannot create is skipped silently. Any
    // thread.
    static void postKeyStroke(KeyEventPoster& poster, const KeyStroke& stroke, std::int32_t pid);

  private:
    void post(const KeyStroke& stroke);

    TargetApp targetApp_;
    KeyMap keyMap_;
    const Services services_;
    Logger log_{"keystrokes"};
};

}  // namespace tavlo
