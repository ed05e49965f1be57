#include "Scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ScenarioError.h"

namespace tavlo::sim {

namespace {

std::string describeStep(std::size_t number) {
    return "step " + std::to_string(number);
}

// A word's check of a value. A check that trips over the value's shape (reads
// a key as the wrong type) refuses the value rather than escaping the loader.
std::optional<std::string> validate(const StepRegistry::Word& word, const Json& value) {
    try {
        return word.validate(value);
    } catch (const Json::exception& e) {
        return std::string("cannot be read: ") + e.what();
    }
}

// The kind of file at a path that is not a regular file, as a message says it.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// The whole of a regular file of at most Scenario::kLargestFile bytes. Opened
// without blocking, so that a named pipe with no writer cannot hold the run,
// and checked before a byte is read, so that a device (a link to /dev/zero)
// is refused rather than read for ever.
std::string readScenarioFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw ScenarioError("cannot read " + path + ": " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw ScenarioError("cannot read " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw ScenarioError("cannot read " + path + ": " + kindOf(info.st_mode) +
                            ", not a scenario file");
    }
    std::string tooLarge = "cannot read " + path + ": larger than " +
                           std::to_string(Scenario::kLargestFile / (1024 * 1024)) +
                           " MiB, more than a scenario can be";
    if (info.st_size > static_cast<off_t>(Scenario::kLargestFile)) {
        throw ScenarioError(tooLarge);
    }
    // The file may grow while it is read; one byte past the limit tells.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == text.size()) {
            if (text.size() > Scenario::kLargestFile) {
                throw ScenarioError(tooLarge);
            }
            text.resize(std::min(text.size() * 2, Scenario::kLargestFile + 1));
        }
        ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw ScenarioError("cannot read " + path + ": " + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return text;
}

Json parseText(std::string_view text) {
    if (jsonNestingDepth(text) > kJsonDepthLimit) {
        throw ScenarioError("not valid JSON: arrays and objects nest more than " +
                            std::to_string(kJsonDepthLimit) + " deep");
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers too large for a double (1e400).
        throw ScenarioError(std::string("not valid JSON: ") + e.what());
    }
}

void checkExpect(const Json& expect, std::size_t number, const StepRegistry& words) {
    std::string where = describeStep(number) + " (expect)";
    if (!expect.is_object() || expect.empty()) {
        throw ScenarioError(where + ": expect takes an object such as {\"log\": \"...\"}");
    }
    const StepRegistry::Word* kind = nullptr;
    for (const auto& [key, value] : expect.items()) {
        if (const auto* word = words.expectation(key)) {
            if (kind != nullptr) {
                throw ScenarioError(where + ": one expectation per step, found \"" + kind->name +
                                    "\" and \"" + key + "\"");
            }
            kind = word;
        }
    }
    if (kind == nullptr) {
        throw ScenarioError(where + ": unknown expectation \"" + expect.begin().key() + "\"");
    }
    if (auto error = validate(*kind, expect)) {
        throw ScenarioError(where + ": " + *error);
    }
}

}  // namespace

Scenario Scenario::parse(std::string_view text, const StepRegistry& words) {
    Json root = parseText(text);
    if (!root.is_object()) {
        throw ScenarioError("a scenario is a JSON object with \"world\" and \"steps\"");
    }
    if (auto error = check::onlyKeys(root, {"name", "description", "world", "steps"})) {
        throw ScenarioError("scenario: " + *error);
    }
    Scenario scenario;
    if (root.contains("name")) {
        if (!root["name"].is_string()) {
            throw ScenarioError("\"name\" must be a text");
        }
        scenario.name = root["name"].get<std::string>();
    }
    if (root.contains("world")) {
        const Json& world = root["world"];
        if (!world.is_object()) {
            throw ScenarioError("\"world\" must be an object");
        }
        for (const auto& [key, value] : world.items()) {
            const auto* word = words.worldKey(key);
            if (word == nullptr) {
                throw ScenarioError("world: unknown key \"" + key + "\"");
            }
            if (auto error = validate(*word, value)) {
                throw ScenarioError("world." + key + ": " + *error);
            }
        }
        scenario.world = world;
    }
    if (!root.contains("steps") || !root["steps"].is_array()) {
        throw ScenarioError("\"steps\" must be a list");
    }
    std::size_t number = 0;
    for (const Json& step : root["steps"]) {
        ++number;
        if (!step.is_object() || step.empty()) {
            throw ScenarioError(describeStep(number) +
                                ": a step is an object such as "
                                "{\"press\": \"playPause\"}");
        }
        const StepRegistry::Word* action = nullptr;
        for (const auto& [key, value] : step.items()) {
            if (const auto* word = words.step(key)) {
                if (action != nullptr) {
                    throw ScenarioError(describeStep(number) + ": one action per step, found \"" +
                                        action->name + "\" and \"" + key + "\"");
                }
                action = word;
            }
        }
        if (action == nullptr) {
            throw ScenarioError(describeStep(number) + ": unknown step \"" + step.begin().key() +
                                "\"");
        }
        if (action->name == "expect") {
            checkExpect(step["expect"], number, words);
        }
        if (auto error = validate(*action, step)) {
            throw ScenarioError(describeStep(number) + " (" + action->name + "): " + *error);
        }
        scenario.steps.push_back(Step{number, action->name, step});
    }
    return scenario;
}

Scenario Scenario::load(const std::string& path, const StepRegistry& words) {
    std::string text = readScenarioFile(path);
    try {
        return parse(text, words);
    } catch (const ScenarioError& e) {
        throw ScenarioError(path + ": " + e.what());
    }
}

}  // namespace tavlo::sim
