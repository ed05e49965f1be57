#pragma once

#include <string>

#include "base/Logger.h"
#include "control/MusicAppController.h"

namespace tavlo {

class ScriptingBridge;
class Workspace;

// Drives a scriptable player by Apple Events ("playpause", "nextTrack",
// "previousTrack") through the scripting bridge (category "scripting-bridge").
//
// - A player that does not run gets nothing: the bridge would launch it.
// - A cached Automation answer of `denied` skips the send.
// - Only a command the player answers is sent; the reply wait is 2 s at most.
// - After a send the cached Automation answer is dropped unless it was
//   `granted`, because the event may have settled the consent prompt.
class ScriptingBridgeController final : public MusicAppController {
  public:
    // What it uses: the workspace that lists the player and the scripting
    // bridge; both required.
    struct Services {
        Workspace& workspace;
        ScriptingBridge& scriptingBridge;
    };

    ScriptingBridgeController(TargetApp targetApp, Services services);

    const TargetApp& targetApp() const override { return targetApp_; }
    void playPause() override;
    void nextTrack() override;
    void previousTrack() override;

  private:
    void send(const std::string& selector);

    TargetApp targetApp_;
    const Services services_;
    Logger log_{"scripting-bridge"};
};

}  // namespace tavlo
