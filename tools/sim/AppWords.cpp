// Scenario words for the application's own state: choosing a player as the
// panel would, and what the routing and the key tap are.

#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "app/AppCoordinator.h"
#include "keys/MediaKeyTap.h"
#include "settings/Preferences.h"

namespace tavlo::sim {

void registerAppWords(StepRegistry& r) {
    r.addStep({"select",
               "stores a selection as a choice in the panel does and re-reads the routing "
               "mode: a player id, \"auto\", \"none\", any other text (routing off), or null "
               "(stored as \"auto\")",
               WordSchema{{WordSchema::textOrNull("select", "select takes a text or null")}},
               [](ScenarioSession& session, const Json& s) {
                   AppCoordinator& coordinator = coordinatorOf(session);
                   Preferences::setSelectedTargetAppID(s["select"].is_null()
                                                           ? std::string(Preferences::autoSentinel)
                                                           : s["select"].get<std::string>());
                   coordinator.updateActiveController();
               }});
    r.addExpectation(
        {"routing", "the routing target: a player id, \"auto\", or null for routing off",
         WordSchema{{WordSchema::textOrNull("routing", "routing takes a text or null")}},
         [](ScenarioSession& session, const Json& e) {
             auto current = coordinatorOf(session).currentTargetID();
             Json actual = current ? Json(*current) : Json(nullptr);
             if (actual != e["routing"]) {
                 throw ExpectationFailure("routing is " + actual.dump() + ", not " +
                                          e["routing"].dump());
             }
         }});
    r.addExpectation({"tapRunning", "whether the media key tap runs (true or false)",
                      WordSchema{{WordSchema::required("tapRunning", WordSchema::Kind::flag)}},
                      [](ScenarioSession& session, const Json& e) {
                          bool running = coordinatorOf(session).tap().isRunning();
                          if (running != e["tapRunning"].get<bool>()) {
                              throw ExpectationFailure(running ? "the tap runs"
                                                               : "the tap does not run");
                          }
                      }});
}

}  // namespace tavlo::sim
