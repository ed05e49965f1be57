#pragma once

#include <memory>

#include "catalogue/TargetApp.h"
#include "control/MusicAppController.h"

namespace tavlo {

struct Platform;

// Picks the controller for a target by its control method. Every call makes a
// new controller; controllers hold no connection, so that is cheap.
class ControllerFactory {
  public:
    ControllerFactory() = delete;
    // Key strokes give a KeystrokeController, a web player a
    // WebPlayerController, the scripting bridge a ScriptingBridgeController,
    // each over the ones of `services` it uses (all required). Where the
    // services have a media-player service (Linux), every player, web players
    // too, gets a MediaPlayerController over it.
    static std::shared_ptr<MusicAppController> controller(const TargetApp& target,
                                                          const Platform& services);
};

}  // namespace tavlo
