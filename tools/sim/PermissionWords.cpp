// Scenario words for the permissions: this application's Accessibility trust
// and the Automation consent the system gives for each target application.

#include <map>
#include <string>

#include "AppReference.h"
#include "PerApplicationSetting.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimulatedMac.h"
#include "permissions/AutomationPermission.h"

namespace tavlo::sim {

namespace {

using Consent = SimAppleEventConsent;

const std::map<std::string, std::int32_t>& consentCodes() {
    static const std::map<std::string, std::int32_t> codes = {
        {"granted", Consent::kGranted},
        {"denied", Consent::kDenied},
        {"notDetermined", Consent::kUndecided},
        {"notRunning", Consent::kNotRunning},
    };
    return codes;
}

constexpr const char* kAnswerHelp =
    "an answer is \"granted\", \"denied\", \"notDetermined\", \"notRunning\" or a status code";

std::optional<std::string> validateAnswer(const Json& value) {
    if (value.is_number_integer()) {
        return number::checkWhole(value, "a status code", number::kInt32);
    }
    if (value.is_string() && consentCodes().count(value.get<std::string>()) > 0) {
        return std::nullopt;
    }
    return std::string(kAnswerHelp);
}

std::int32_t answerCode(const Json& value) {
    if (value.is_number_integer()) {
        return static_cast<std::int32_t>(number::whole(value));
    }
    return consentCodes().at(value.get<std::string>());
}

// An answer field: "<name>: " before what is wrong with it.
WordSchema::Field answerField(const std::string& name) {
    return WordSchema::custom(name, [name](const Json& value) -> std::optional<std::string> {
        if (auto error = validateAnswer(value)) {
            return name + ": " + *error;
        }
        return std::nullopt;
    });
}

// The options of one application's consent, in the world map and the step.
std::vector<WordSchema::Field> consentOptions() {
    return {answerField("answer"), WordSchema::optional("delay", WordSchema::Kind::seconds),
            answerField("prompt"),
            WordSchema::optional("evenWhenNotRunning", WordSchema::Kind::flag)};
}

void applyConsent(ScenarioSession& session, const std::string& bundleID,
                  const WordValues& options) {
    Consent& consent = session.mac().consent();
    if (options.has("answer")) {
        consent.setAnswer(bundleID, answerCode(options.value("answer")),
                          options.flag("evenWhenNotRunning", false)
                              ? Consent::WhenNotRunning::sameAnswer
                              : Consent::WhenNotRunning::answerNotRunning);
    }
    if (auto delay = options.duration("delay")) {
        consent.setDelay(bundleID, *delay);
    }
    if (options.has("prompt")) {
        consent.setPromptDecision(bundleID, answerCode(options.value("prompt")));
    }
}

std::optional<std::string> validateStatusName(const Json& value) {
    if (value.is_null() || (value.is_string() && consentCodes().count(value.get<std::string>()))) {
        return std::nullopt;
    }
    return "a cached answer is \"granted\", \"denied\", \"notDetermined\", \"notRunning\" or "
           "null (none)";
}

}  // namespace

void registerPermissionWords(StepRegistry& r) {
    r.addWorldKey(
        {"accessibility",
         "this application's trust: \"trusted\", \"untrusted\" or \"stale\" (granted, but this "
         "process keeps reading untrusted)",
         [](const Json& v) -> std::optional<std::string> {
             if (v != "trusted" && v != "untrusted" && v != "stale") {
                 return "accessibility is \"trusted\", \"untrusted\" or \"stale\"";
             }
             return std::nullopt;
         },
         [](ScenarioSession& s, const Json& v) {
             s.mac().accessibility().setTrusted(v != "untrusted");
             s.mac().accessibility().setStale(v == "stale");
         }});
    r.addStep({"accessibility",
               "grants or revokes this application's trust: {\"accessibility\": \"grant\"} or "
               "\"revoke\"; option \"stale\": true keeps this process reading untrusted",
               WordSchema{{WordSchema::choice("accessibility", {"grant", "revoke"},
                                              "accessibility is \"grant\" or \"revoke\""),
                           WordSchema::optional("stale", WordSchema::Kind::flag)}},
               [](ScenarioSession& session, const Json& s) {
                   SimAccessibility& ax = session.mac().accessibility();
                   if (s.contains("stale")) {
                       ax.setStale(s["stale"].get<bool>());
                   }
                   if (s["accessibility"] == "grant") {
                       ax.grant();
                   } else {
                       ax.revoke();
                   }
               }});
    addPerApplicationSetting(
        r, {"consent",
            "Automation consent per application: {app: answer} or {app: {\"answer\", \"delay\" "
            "(seconds a question takes), \"prompt\" (what a prompt decides), "
            "\"evenWhenNotRunning\"}}",
            "consent",
            "sets an application's Automation consent: {\"consent\": app, \"answer\": "
            "\"granted\"}; options \"delay\", \"prompt\", \"evenWhenNotRunning\"",
            consentOptions(), applyConsent, "answer"});
    r.addStep({"askConsent",
               "forgets the cached Automation answer for an application and asks the system "
               "afresh, as the panel does when it opens; the answer is printed when it arrives",
               WordSchema{{WordSchema::required("askConsent", WordSchema::Kind::app)}},
               [](ScenarioSession& session, const Json& s) {
                   AppReference ref = AppReference::from(s["askConsent"]);
                   std::string name = ref.name.empty() ? ref.bundleID : ref.name;
                   AutomationPermission::invalidate(ref.bundleID);
                   AutomationPermission::refreshStatus(
                       ref.bundleID, [&session, name](AutomationStatus status) {
                           session.print("# Automation consent for " + name + ": " +
                                         std::string(toString(status)));
                       });
               }});

    r.addExpectation(
        {"cachedConsent",
         "the cached Automation answer for an application: {\"cachedConsent\": app, \"is\": "
         "\"granted\"}; null means none is cached",
         WordSchema{{WordSchema::required("cachedConsent", WordSchema::Kind::app),
                     WordSchema::custom("is", validateStatusName, "cachedConsent needs \"is\"")}},
         [](ScenarioSession&, const Json& e) {
             AppReference ref = AppReference::from(e["cachedConsent"]);
             auto cached = AutomationPermission::cachedStatus(ref.bundleID);
             Json actual = cached ? Json(std::string(toString(*cached))) : Json();
             if (actual != e["is"]) {
                 throw ExpectationFailure("the cached Automation answer for " +
                                          (ref.name.empty() ? ref.bundleID : ref.name) + " is " +
                                          actual.dump() + ", not " + e["is"].dump());
             }
         }});
}

}  // namespace tavlo::sim
