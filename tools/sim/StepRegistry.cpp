#include "StepRegistry.h"

#include <stdexcept>

#include "WordSchema.h"

namespace tavlo::sim {

std::vector<StepRegistry::Extension>& StepRegistry::extensions() {
    static std::vector<Extension> list;
    return list;
}

void StepRegistry::extend(Extension extension) {
    extensions().push_back(std::move(extension));
}

const StepRegistry& StepRegistry::builtin() {
    static const StepRegistry registry = [] {
        StepRegistry r;
        registerCoreWords(r);
        registerKeyWords(r);
        registerPermissionWords(r);
        registerPlayerWords(r);
        registerAppWords(r);
        registerNowPlayingWords(r);
        registerNowPlayingSourceWords(r);
        registerBrowserWords(r);
        registerPanelWords(r);
        registerActivityWords(r);
        registerShellWords(r);
        registerOnboardingWords(r);
        registerPanelWindowWords(r);
        for (const auto& extend : extensions()) {
            extend(r);
        }
        return r;
    }();
    return registry;
}

void StepRegistry::add(std::map<std::string, Word>& words, Word word) {
    std::string name = word.name;
    if (!words.emplace(name, std::move(word)).second) {
        throw std::logic_error("scenario word registered twice: " + name);
    }
}

void StepRegistry::addWorldKey(Word word) {
    add(world_, std::move(word));
}
void StepRegistry::addStep(Word word) {
    add(steps_, std::move(word));
}
void StepRegistry::addExpectation(Word word) {
    add(expectations_, std::move(word));
}

namespace {
const StepRegistry::Word* find(const std::map<std::string, StepRegistry::Word>& words,
                               const std::string& name) {
    auto it = words.find(name);
    return it == words.end() ? nullptr : &it->second;
}
std::vector<const StepRegistry::Word*> list(
    const std::map<std::string, StepRegistry::Word>& words) {
    std::vector<const StepRegistry::Word*> out;
    for (const auto& [name, word] : words) {
        out.push_back(&word);
    }
    return out;
}
}  // namespace

const StepRegistry::Word* StepRegistry::worldKey(const std::string& name) const {
    return find(world_, name);
}
const StepRegistry::Word* StepRegistry::step(const std::string& name) const {
    return find(steps_, name);
}
const StepRegistry::Word* StepRegistry::expectation(const std::string& name) const {
    return find(expectations_, name);
}
std::vector<const StepRegistry::Word*> StepRegistry::worldKeys() const {
    return list(world_);
}
std::vector<const StepRegistry::Word*> StepRegistry::steps() const {
    return list(steps_);
}
std::vector<const StepRegistry::Word*> StepRegistry::expectations() const {
    return list(expectations_);
}

StepRegistry::Word flagStep(std::string name, std::string summary,
                            std::function<void(ScenarioSession& session)> act) {
    return {name, std::move(summary),
            WordSchema{{WordSchema::choice(name, {true}, name + " takes true")}},
            [act = std::move(act)](ScenarioSession& session, const Json&) { act(session); }};
}

namespace check {

std::optional<std::string> isString(const Json& value, const char* what) {
    if (!value.is_string()) {
        return std::string(what) + " must be a text";
    }
    return std::nullopt;
}

std::optional<std::string> isBool(const Json& value, const char* what) {
    if (!value.is_boolean()) {
        return std::string(what) + " must be true or false";
    }
    return std::nullopt;
}

std::optional<std::string> isStringList(const Json& value, const char* what) {
    if (!value.is_array()) {
        return std::string(what) + " must be a list of texts";
    }
    for (const auto& item : value) {
        if (!item.is_string()) {
            return std::string(what) + " must be a list of texts";
        }
    }
    return std::nullopt;
}

std::optional<std::string> isObject(const Json& value, const char* what) {
    if (!value.is_object()) {
        return std::string(what) + " must be an object";
    }
    return std::nullopt;
}

std::optional<std::string> onlyKeys(const Json& object, const std::vector<std::string>& allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const auto& a : allowed) {
            known = known || a == key;
        }
        if (!known) {
            return "unknown key \"" + key + "\"";
        }
    }
    return std::nullopt;
}

std::optional<std::string> oneOf(const Json& value, const std::string& what,
                                 const std::vector<std::string>& names) {
    if (value.is_string()) {
        for (const auto& name : names) {
            if (value.get<std::string>() == name) {
                return std::nullopt;
            }
        }
    }
    std::string list;
    for (const auto& name : names) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
    return what + " is one of " + list;
}

}  // namespace check

}  // namespace tavlo::sim
