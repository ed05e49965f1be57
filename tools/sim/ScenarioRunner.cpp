#include "ScenarioRunner.h"

#include <ostream>

#include "ExpectWindow.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "base/MemoryLogSink.h"

namespace tavlo::sim {

namespace {

std::string headline(const Scenario::Step& step) {
    return "-- step " + std::to_string(step.number) + ": " + step.json.dump();
}

// A refusal as one line: keys and texts from the file may hold line breaks.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

int refuse(const ScenarioError& error, std::ostream& err) {
    err << "tavlo-sim: " << oneLine(error.what()) << '\n';
    return kScenarioUnreadable;
}

}  // namespace

void applyWorld(const Scenario& scenario, ScenarioSession& session) {
    const StepRegistry& words = StepRegistry::builtin();
    for (const auto& [key, value] : scenario.world.items()) {
        words.worldKey(key)->apply(session, value);
    }
}

int runScenario(const Scenario& scenario, std::ostream& out, std::ostream& err) {
    const StepRegistry& words = StepRegistry::builtin();
    out << "Scenario: " << (scenario.name.empty() ? "(unnamed)" : scenario.name) << '\n';
    ScenarioSession session(out);
    const Scenario::Step* current = nullptr;
    try {
        applyWorld(scenario, session);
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
    } catch (const ScenarioError& error) {
        // A limit only the run can see, such as the whole run's virtual time.
        std::string where = current == nullptr ? std::string("world setup")
                                               : "step " + std::to_string(current->number) + " (" +
                                                     current->action + ")";
        return refuse(ScenarioError(where + ": " + error.what()), err);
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
        return refuse(e, err);
    }
}

int runScenarioFile(const std::string& path, std::ostream& out, std::ostream& err) {
    try {
        Scenario scenario = Scenario::load(path, StepRegistry::builtin());
        return runScenario(scenario, out, err);
    } catch (const ScenarioError& e) {
        return refuse(e, err);
    }
}

}  // namespace tavlo::sim
