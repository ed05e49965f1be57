#pragma once

#include <iosfwd>
#include <string>

#include "Scenario.h"

namespace tavlo::sim {

class ScenarioSession;

// Exit statuses of tavlo-sim.
enum ScenarioStatus : int { kScenarioHeld = 0, kExpectationFailed = 1, kScenarioUnreadable = 2 };

// Runs a checked scenario on a fresh simulated Mac, printing the transcript to
// `out` and a failed expectation (naming its step and what was seen) to `err`.
// A step that would pass a limit of the whole run (its virtual time) stops it
// with status 2, as an unreadable scenario does.
int runScenario(const Scenario& scenario, std::ostream& out, std::ostream& err);
// Sets up the session's Mac from the scenario's world, as a run does before
// the application starts. Throws what the world's words throw.
void applyWorld(const Scenario& scenario, ScenarioSession& session);
// Reads, checks and runs a scenario file; an unreadable one is reported to
// `err` with status 2.
int runScenarioFile(const std::string& path, std::ostream& out, std::ostream& err);
// The same for scenario text.
int runScenarioText(const std::string& text, std::ostream& out, std::ostream& err);

}  // namespace tavlo::sim
