#include "app/ControllerFactory.h"

#include "control/KeystrokeController.h"
#include "control/MediaPlayerController.h"
#include "control/ScriptingBridgeController.h"
#include "platform/Platform.h"
#include "web/WebPlayerController.h"

namespace tavlo {

std::shared_ptr<MusicAppController> ControllerFactory::controller(const TargetApp& target) {
    if (target.method.isMediaPlayer() || platform().mediaPlayers) {
        return std::make_shared<MediaPlayerController>(target);
    }
    if (const KeyMap* keyMap = target.method.keyMap()) {
        return std::make_shared<KeystrokeController>(target, *keyMap);
    }
    if (const WebPlayerTarget* webTarget = target.method.webTarget()) {
        return std::make_shared<WebPlayerController>(target, *webTarget);
    }
    return std::make_shared<ScriptingBridgeController>(target);
}

}  // namespace tavlo
