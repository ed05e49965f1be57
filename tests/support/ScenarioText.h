#pragma once

#include <sstream>
#include <string>

#include "ScenarioRunner.h"

namespace tavlo::sim {

// What a scenario run printed and how it ended.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the scenario `text` in a session of its own.
inline RunResult runText(const std::string& text) {
    std::ostringstream out;
    std::ostringstream err;
    int status = runScenarioText(text, out, err);
    return RunResult{status, out.str(), err.str()};
}

}  // namespace tavlo::sim
