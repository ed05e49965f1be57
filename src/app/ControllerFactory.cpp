#include "app/ControllerFactory.h"

#include "control/KeystrokeController.h"
#include "control/MediaPlayerController.h"
#include "control/ScriptingBridgeController.h"
#include "platform/Platform.h"
#include "web/WebPlayerController.h"

namespace tavlo {

std::shared_ptr<MusicAppController> ControllerFactory::controller(const TargetApp& target,
                                                                  const Platform& services) {
    if (services.mediaPlayers) {
        return std::make_shared<MediaPlayerController>(target, *services.mediaPlayers);
    }
    if (const KeyMap* keyMap = target.method.keyMap()) {
        return std::make_shared<KeystrokeController>(
            target, *keyMap,
            KeystrokeController::Services{*services.workspace, *services.keyEvents});
    }
    if (const WebPlayerTarget* webTarget = target.method.webTarget()) {
        return std::make_shared<WebPlayerController>(
            target, *webTarget,
            WebPlayerController::Services{*services.workspace, *services.processes,
                                          *services.keyEvents});
    }
    return std::make_shared<ScriptingBridgeController>(
        target,
        ScriptingBridgeController::Services{*services.workspace, *services.scriptingBridge});
}

}  // namespace tavlo
