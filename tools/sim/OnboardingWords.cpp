// Scenario words for the first-run window: what the user does in it, and what
// it shows.

#include <functional>
#include <map>
#include <string>

#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "app/AppCoordinator.h"
#include "backends/sim/SimTitledWindow.h"
#include "backends/sim/SimWindowFactory.h"
#include "backends/sim/SimulatedMac.h"
#include "ui/onboarding/OnboardingModel.h"
#include "ui/onboarding/OnboardingWindowController.h"

namespace tavlo::sim {

namespace {

using Action = std::function<void(ScenarioSession&, OnboardingModel&)>;

// The buttons of both steps, and the window's close button.
const std::map<std::string, Action>& actions() {
    static const std::map<std::string, Action> table = {
        {"openSystemSettings",
         [](ScenarioSession&, OnboardingModel& m) { m.openSystemSettings(); }},
        {"fixAndRetry", [](ScenarioSession&, OnboardingModel& m) { m.fixAndRetry(); }},
        {"later", [](ScenarioSession&, OnboardingModel& m) { m.skipPermission(); }},
        {"quitAndReopen", [](ScenarioSession&, OnboardingModel& m) { m.quitAndReopen(); }},
        {"startListening", [](ScenarioSession&, OnboardingModel& m) { m.finish(); }},
        {"closeWindow",
         [](ScenarioSession& s, OnboardingModel&) {
             if (auto window = s.mac().windows().visibleTitledWindow()) {
                 window->userCloses();
             }
         }},
    };
    return table;
}

constexpr const char* kActionHelp =
    "onboarding is \"openSystemSettings\", \"fixAndRetry\", \"later\", \"quitAndReopen\", "
    "\"startListening\" or \"closeWindow\"";

OnboardingModel& onboardingOf(ScenarioSession& session) {
    auto controller = coordinatorOf(session).onboardingWindowController();
    if (!controller) {
        throw ExpectationFailure("the onboarding window is not open");
    }
    return *controller->model();
}

const char* stepName(OnboardingModel::Step step) {
    return step == OnboardingModel::Step::permission ? "permission" : "done";
}

Json nameOrNull(const std::optional<std::string>& name) {
    return name ? Json(*name) : Json(nullptr);
}

// What the window shows, in the expectation's own keys.
Json shown(OnboardingModel& model) {
    const auto& routed = model.routedPlayer().get();
    return Json{{"step", stepName(model.step().get())},
                {"reopenHelper", model.showReopenHelper().get()},
                {"tapFailed", model.showTapFailed().get()},
                {"routedPlayer", routed ? Json(routed->displayName) : Json(nullptr)},
                {"automationPrimer", nameOrNull(model.automationPrimerPlayerName().get())}};
}

const std::vector<std::string> kShownKeys = {"step", "reopenHelper", "tapFailed", "routedPlayer",
                                             "automationPrimer"};

std::optional<std::string> validateShown(const Json& value) {
    if (value == "closed") {
        return std::nullopt;
    }
    if (auto error = check::isObject(value, "onboarding")) {
        return std::string(
            "onboarding is \"closed\" or an object of \"step\", \"reopenHelper\", \"tapFailed\", "
            "\"routedPlayer\", \"automationPrimer\"");
    }
    if (value.contains("step") && value["step"] != "permission" && value["step"] != "done") {
        return "step is \"permission\" or \"done\"";
    }
    for (const char* flag : {"reopenHelper", "tapFailed"}) {
        if (value.contains(flag)) {
            if (auto error = check::isBool(value[flag], flag)) {
                return error;
            }
        }
    }
    for (const char* name : {"routedPlayer", "automationPrimer"}) {
        if (value.contains(name) && !value[name].is_string() && !value[name].is_null()) {
            return std::string(name) + " takes a name or null";
        }
    }
    return check::onlyKeys(value, kShownKeys);
}

}  // namespace

void registerOnboardingWords(StepRegistry& r) {
    r.addStep({"onboarding",
               "presses a button of the onboarding window: \"openSystemSettings\", "
               "\"fixAndRetry\", \"later\", \"quitAndReopen\", \"startListening\", or "
               "\"closeWindow\" (its close button)",
               [](const Json& s) -> std::optional<std::string> {
                   if (!s["onboarding"].is_string() ||
                       actions().count(s["onboarding"].get<std::string>()) == 0) {
                       return std::string(kActionHelp);
                   }
                   return check::onlyKeys(s, {"onboarding"});
               },
               [](ScenarioSession& session, const Json& s) {
                   OnboardingModel& model = onboardingOf(session);
                   actions().at(s["onboarding"].get<std::string>())(session, model);
               }});
    r.addExpectation(
        {"onboarding",
         "what the onboarding window shows: {\"step\": \"done\", \"reopenHelper\": false, "
         "\"tapFailed\": false, \"routedPlayer\": \"Spotify\", \"automationPrimer\": null} "
         "(any of them), or \"closed\" once onboarding has ended",
         WordSchema{{WordSchema::custom("onboarding", validateShown)}},
         [](ScenarioSession& session, const Json& e) {
             const Json& expected = e["onboarding"];
             auto controller = coordinatorOf(session).onboardingWindowController();
             if (expected == "closed") {
                 if (controller) {
                     throw ExpectationFailure("the onboarding window is open: " +
                                              shown(*controller->model()).dump());
                 }
                 return;
             }
             Json actual = shown(onboardingOf(session));
             for (const auto& [key, value] : expected.items()) {
                 if (actual[key] != value) {
                     throw ExpectationFailure("the onboarding window shows " + actual.dump());
                 }
             }
         }});
}

}  // namespace tavlo::sim
