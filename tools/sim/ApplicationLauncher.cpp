#include "ScenarioSession.h"

namespace tavlo::sim {

void launchApplication(ScenarioSession& session) {
    (void)session;
}

}  // namespace tavlo::sim
