#include "app/ControllerFactory.h"

#include "control/KeystrokeController.h"
#include "control/ScriptingBridgeController.h"
#include "web/WebPlayerController.h"

namespace tavlo {

std::shared_ptr<MusicAppController> ControllerFactory::controller(const TargetApp& target) {
    if (const KeyMap* keyMap = target.method.keyMap()) {
        return std::make_shared<KeystrokeController>(target, *keyMap);
    }
    if (const WebPlayerTarget* webTarget = target.method.webTarget()) {
        return std::make_shared<WebPlayerController>(target, *webTarget);
    }
    return std::make_shared<ScriptingBridgeController>(target);
}

}  // namespace tavlo
