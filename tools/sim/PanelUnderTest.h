#pragma once

#include <memory>

namespace tavlo {
class PanelController;
}  // namespace tavlo

namespace tavlo::sim {

class ScenarioSession;

// The panel's controller as the scenario words drive it, made on first use.
// Until the coordinator owns it, the words do the coordinator's part:
// opening the panel pushes the trust, the key tap's state and the routing
// choice into it, and a choice in the panel is stored and read back as the
// coordinator does.
PanelController& panelOf(ScenarioSession& session);

}  // namespace tavlo::sim
