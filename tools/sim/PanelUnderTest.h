#pragma once

#include <memory>

namespace tavlo {
class PanelController;
}  // namespace tavlo

namespace tavlo::sim {

class ScenarioSession;

// The running application's panel controller; an expectation failure when
// the application does not run.
PanelController& panelOf(ScenarioSession& session);

}  // namespace tavlo::sim
