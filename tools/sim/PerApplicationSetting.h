#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StepRegistry.h"
#include "WordSchema.h"
#include "WordValues.h"

namespace tavlo::sim {

// A setting of the simulated Mac that each application has its own of (its
// consent, how it behaves as a player), as a pair of words with the same
// options: a world key {app: {option: value}} and a step
// {step: app, option: value}. Keys that are no option are refused before
// the options' values are checked.
struct PerApplicationSetting {
    std::string worldKey;
    std::string worldSummary;
    std::string step;
    std::string stepSummary;
    std::vector<WordSchema::Field> options;
    // Applies the options given (read by their fields; the step's read its
    // application too).
    std::function<void(ScenarioSession& session, const std::string& bundleID,
                       const WordValues& options)>
        apply;
    // When set, the world map may give a bare value for this option instead
    // of an object: {"spotify": "granted"}.
    std::optional<std::string> shorthand;
};

void addPerApplicationSetting(StepRegistry& registry, PerApplicationSetting setting);

}  // namespace tavlo::sim
