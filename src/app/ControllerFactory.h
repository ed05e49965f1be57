#pragma once

#include <memory>

#include "catalogue/TargetApp.h"
#include "control/MusicAppController.h"

namespace tavlo {

// Picks the controller for a target by its control method. Every call makes a
// new controller; controllers hold no connection, so that is cheap.
class ControllerFactory {
  public:
    ControllerFactory() = delete;
    // Key strokes give a KeystrokeController, a web player a
    // WebPlayerController, the scripting bridge a ScriptingBridgeController.
    // Where the platform has a media-player service (Linux), every player,
    // web players too, gets a MediaPlayerController.
    static std::shared_ptr<MusicAppController> controller(const TargetApp& target);
};

}  // namespace tavlo
