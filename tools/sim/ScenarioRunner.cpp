#include "ScenarioRunner.h"

#include <ostream>

#include "ExpectWindow.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "base/MemoryLogSink.h"

namespace tavlo::sim {

namespace {

std::string headline(const Scenario::Step& step) {
    Json shown = step.json;
    return "-- step " + std::to_string(step.number) + ": " + shown.dump();
}

}  // namespace

int runScenario(const Scenario& scenario, std::ostream& out, std::ostream& err) {
    const StepRegistry& words = StepRegistry::builtin();
    out << "Scenario: " << (scenario.name.empty() ? "(unnamed)" : scenario.name) << '\n';
    ScenarioSession session(out);
    const Scenario::Step* current = nullptr;
    try {
        for (const auto& [key, value] : scenario.world.items()) {
            words.worldKey(key)->apply(session, value);
        }
        session.startApplication();
        for (const auto& step : scenario.steps) {
            current = &step;
            session.print(headline(step));
            if (step.action != "expect") {
                session.expectWindow().firstRecord = session.logs().records().size();
            }
            words.step(step.action)->apply(session, step.json);
            session.settle();
        }
    } catch (const ExpectationFailure& failure) {
        out.flush();
        std::string where = current == nullptr ? std::string("world setup")
                                               : "step " + std::to_string(current->number) + " (" +
                                                     current->json.dump() + ")";
        session.print("FAILED: " + where + ": " + failure.what());
        err << "tavlo-sim: " << where << " did not hold: " << failure.what() << '\n';
        return kExpectationFailed;
    }
    session.stopApplication();
    out << "Scenario \"" << scenario.name << "\": every step held (" << scenario.steps.size()
        << " steps, " << session.elapsed() << " s of simulated time)\n";
    return kScenarioHeld;
}

int runScenarioText(const std::string& text, std::ostream& out, std::ostream& err) {
    try {
        Scenario scenario = Scenario::parse(text, StepRegistry::builtin());
        return runScenario(scenario, out, err);
    } catch (const ScenarioError& e) {
        err << "tavlo-sim: " << e.what() << '\n';
        return kScenarioUnreadable;
    }
}

int runScenarioFile(const std::string& path, std::ostream& out, std::ostream& err) {
    try {
        Scenario scenario = Scenario::load(path, StepRegistry::builtin());
        return runScenario(scenario, out, err);
    } catch (const ScenarioError& e) {
        err << "tavlo-sim: " << e.what() << '\n';
        return kScenarioUnreadable;
    }
}

}  // namespace tavlo::sim
