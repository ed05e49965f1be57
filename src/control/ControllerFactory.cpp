#include "control/ControllerFactory.h"

#include "control/KeystrokeController.h"
#include "control/ScriptingBridgeController.h"

namespace tavlo {

namespace {

// FIXME: there is no web player controller yet, so a web target gets none.
// This is where it is made, from the target and its web player.
std::shared_ptr<MusicAppController> webPlayerController(const TargetApp& /*target*/,
                                                        const WebPlayerTarget& /*webTarget*/) {
    return nullptr;
}

}  // namespace

std::shared_ptr<MusicAppController> ControllerFactory::controller(const TargetApp& target) {
    if (const KeyMap* keyMap = target.method.keyMap()) {
        return std::make_shared<KeystrokeController>(target, *keyMap);
    }
    if (const WebPlayerTarget* webTarget = target.method.webTarget()) {
        return webPlayerController(target, *webTarget);
    }
    return std::make_shared<ScriptingBridgeController>(target);
}

}  // namespace tavlo
