#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace tavlo::sim {

class ScenarioSession;

// The vocabulary of scenario files: world keys (set up before the application
// starts), steps (run in order) and expectations (the keys of an expect step).
// Each area of the product registers its own words; a word is registered once.
class StepRegistry {
  public:
    // Checks a step's or key's JSON before anything runs; returns an error text.
    using Validate = std::function<std::optional<std::string>(const Json& value)>;
    using Apply = std::function<void(ScenarioSession& session, const Json& value)>;
    struct Word {
        std::string name;
        std::string summary;  // one line for --help and the documentation
        Validate validate;
        Apply apply;
    };

    // The registry with every word of the product, and of the extensions
    // added before its first use.
    static const StepRegistry& builtin();
    // Words that only some builds have (the interface's pictures); call before
    // the first builtin().
    using Extension = std::function<void(StepRegistry&)>;
    static void extend(Extension extension);

    void addWorldKey(Word word);
    void addStep(Word word);
    void addExpectation(Word word);

    const Word* worldKey(const std::string& name) const;
    const Word* step(const std::string& name) const;
    const Word* expectation(const std::string& name) const;
    std::vector<const Word*> worldKeys() const;
    std::vector<const Word*> steps() const;
    std::vector<const Word*> expectations() const;

  private:
    static std::vector<Extension>& extensions();
    static void add(std::map<std::string, Word>& words, Word word);
    std::map<std::string, Word> world_;
    std::map<std::string, Word> steps_;
    std::map<std::string, Word> expectations_;
};

// Each file of words adds itself here (called once, by builtin()).
void registerCoreWords(StepRegistry& registry);
void registerKeyWords(StepRegistry& registry);
void registerPermissionWords(StepRegistry& registry);
void registerPlayerWords(StepRegistry& registry);
void registerAppWords(StepRegistry& registry);
void registerNowPlayingWords(StepRegistry& registry);
void registerNowPlayingSourceWords(StepRegistry& registry);
void registerBrowserWords(StepRegistry& registry);
void registerPanelWords(StepRegistry& registry);
void registerActivityWords(StepRegistry& registry);
void registerShellWords(StepRegistry& registry);
void registerOnboardingWords(StepRegistry& registry);
void registerPanelWindowWords(StepRegistry& registry);

// A step whose only key takes true, such as {"openPanel": true}.
StepRegistry::Word flagStep(std::string name, std::string summary,
                            std::function<void(ScenarioSession& session)> act);

// Small validators shared by the word files.
namespace check {
std::optional<std::string> isString(const Json& value, const char* what);
std::optional<std::string> isBool(const Json& value, const char* what);
std::optional<std::string> isStringList(const Json& value, const char* what);
std::optional<std::string> isObject(const Json& value, const char* what);
// Rejects keys of `object` outside `allowed`.
std::optional<std::string> onlyKeys(const Json& object, const std::vector<std::string>& allowed);
// Accepts a text that is one of `names`; the message lists them.
std::optional<std::string> oneOf(const Json& value, const std::string& what,
                                 const std::vector<std::string>& names);
// The names of a table of named values, in its order.
template <class Table>
std::vector<std::string> namesOf(const Table& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) {
        names.push_back(entry.first);
    }
    return names;
}
}  // namespace check

}  // namespace tavlo::sim
