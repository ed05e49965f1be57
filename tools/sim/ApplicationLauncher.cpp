#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "keys/MediaKeyTap.h"

namespace tavlo::sim {

AppCoordinator* ApplicationUnderTest::coordinator() const {
    return delegate ? delegate->coordinator().get() : nullptr;
}

AppCoordinator& coordinatorOf(ScenarioSession& session) {
    AppCoordinator* coordinator = session.state<ApplicationUnderTest>().coordinator();
    if (coordinator == nullptr) {
        throw ExpectationFailure("the application is not running");
    }
    return *coordinator;
}

void launchApplication(ScenarioSession& session) {
    auto& app = session.state<ApplicationUnderTest>();
    app.delegate = std::make_shared<AppDelegate>();
    AppCoordinator& coordinator = *app.delegate->coordinator();
    // The coordinator's reports, as the transcript shows them.
    ScenarioSession* s = &session;
    coordinator.reportRoutingOff = [s](bool off) {
        s->print(std::string("> report: routing off ") + (off ? "true" : "false"));
    };
    coordinator.reportPermissionWarning = [s] { s->print("> report: permission warning"); };
    coordinator.reportState = [s, &coordinator] {
        auto target = coordinator.currentTargetID();
        s->print(std::string("> report: state (tap ") +
                 (coordinator.tap().isRunning() ? "running" : "not running") + ", target " +
                 (target ? *target : std::string("none")) + ")");
    };
    app.delegate->applicationDidFinishLaunching();
    session.onStop([&coordinator] { coordinator.tap().stop(); });
}

}  // namespace tavlo::sim
