#pragma once

#include <memory>
#include <vector>

#include "base/Signal.h"

namespace tavlo {
class AppDelegate;
class AppCoordinator;
class PanelController;
class StatusItemController;
}  // namespace tavlo

namespace tavlo::sim {

class ScenarioSession;

// The application a scenario runs: the delegate the entry point would make,
// started once the world is set up.
struct ApplicationUnderTest {
    std::shared_ptr<StatusItemController> statusItem;
    std::shared_ptr<PanelController> panel;
    std::shared_ptr<AppDelegate> delegate;
    // The transcript's view of the coordinator's reports.
    std::vector<Connection> reports;
    AppCoordinator* coordinator() const;
};

// The session's running coordinator; an expectation failure when the
// application does not run.
AppCoordinator& coordinatorOf(ScenarioSession& session);
// The session's panel controller, the same way.
PanelController& panelOf(ScenarioSession& session);

}  // namespace tavlo::sim
