#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "keys/MediaKeyTap.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/StatusItemController.h"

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

PanelController& panelOf(ScenarioSession& session) {
    auto& panel = session.state<ApplicationUnderTest>().panel;
    if (!panel) {
        throw ExpectationFailure("the application is not running");
    }
    return *panel;
}

void launchApplication(ScenarioSession& session) {
    auto& app = session.state<ApplicationUnderTest>();
    app.statusItem = StatusItemController::create(StatusItemController::Services::of(platform()));
    app.panel = PanelController::create(PanelController::Services::of(platform()));
    app.delegate = std::make_shared<AppDelegate>(
        platform(), AppCoordinator::Parts{app.statusItem, app.panel, {}});
    AppCoordinator& coordinator = *app.delegate->coordinator();
    // The coordinator's reports, as the transcript shows them, once they
    // reached the status item and the panel.
    ScenarioSession* s = &session;
    app.reports.push_back(coordinator.routingOffReported().connect([s](bool off) {
        s->print(std::string("> report: routing off ") + (off ? "true" : "false"));
    }));
    app.reports.push_back(coordinator.permissionWarningReported().connect(
        [s] { s->print("> report: permission warning"); }));
    app.reports.push_back(coordinator.stateReported().connect([s, &coordinator] {
        auto target = coordinator.currentTargetID();
        s->print(std::string("> report: state (tap ") +
                 (coordinator.tap().isRunning() ? "running" : "not running") + ", target " +
                 (target ? *target : std::string("none")) + ")");
    }));
    app.delegate->applicationDidFinishLaunching();
    session.onStop([&coordinator] { coordinator.tap().stop(); });
}

}  // namespace tavlo::sim
