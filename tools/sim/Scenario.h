#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "StepRegistry.h"
#include "base/Json.h"

namespace tavlo::sim {

// A scenario file, read and checked whole before anything runs:
//   {"name": "...", "world": {key: value, ...}, "steps": [{action: value, options...}, ...]}
// Every world key, step and expectation must be a known word with arguments of
// the right kind and numbers in range; otherwise parse() throws a ScenarioError
// naming the step and the key. parse() runs nothing and throws nothing else,
// whatever the bytes: it may be called on any text, in-process.
struct Scenario {
    struct Step {
        std::size_t number = 0;  // 1-based, as messages name it
        std::string action;
        Json json;  // the whole step object
    };

    std::string name;
    Json world = Json::object();
    std::vector<Step> steps;

    // The largest scenario file load() reads.
    static constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

    static Scenario parse(std::string_view text, const StepRegistry& words);
    // Reads a regular file of at most kLargestFile bytes, then parses it. A
    // path that cannot be opened, or is not a regular file (a directory, a
    // named pipe, a device such as a link to /dev/zero), or a larger file is
    // refused with a ScenarioError "cannot read PATH: " and what is wrong;
    // nothing blocks on a pipe and nothing is read from a device.
    static Scenario load(const std::string& path, const StepRegistry& words);
};

}  // namespace tavlo::sim
