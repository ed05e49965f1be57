#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StepRegistry.h"

namespace tavlo::sim {

// A setting of the simulated Mac that each application has its own of (its
// consent, how it behaves as a player), as a pair of words with the same
// options: a world key {app: {option: value}} and a step
// {step: app, option: value}.
struct PerApplicationSetting {
    std::string worldKey;
    std::string worldSummary;
    std::string step;
    std::string stepSummary;
    std::vector<std::string> options;
    // Checks the values of the options present; the keys are checked already.
    std::function<std::optional<std::string>(const Json& options)> validateOptions;
    std::function<void(ScenarioSession& session, const std::string& bundleID, const Json& options)>
        apply;
    // When set, the world map may give a bare value for this option instead
    // of an object: {"spotify": "granted"}.
    std::optional<std::string> shorthand;
};

void addPerApplicationSetting(StepRegistry& registry, PerApplicationSetting setting);

}  // namespace tavlo::sim
