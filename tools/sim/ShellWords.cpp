// Scenario words for the application shell's services: the login item and
// the software updater, as the panel's gear menu uses them.

#include <map>
#include <string>

#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimLoginItems.h"
#include "backends/sim/SimSoftwareUpdater.h"
#include "backends/sim/SimulatedMac.h"
#include "lifecycle/LaunchAtLogin.h"
#include "lifecycle/UpdaterController.h"

namespace tavlo::sim {

namespace {

using Outcome = SimLoginItems::Outcome;

const std::map<std::string, LoginItemStatus>& statusNames() {
    static const std::map<std::string, LoginItemStatus> names = {
        {"notRegistered", LoginItemStatus::notRegistered},
        {"enabled", LoginItemStatus::enabled},
        {"requiresApproval", LoginItemStatus::requiresApproval},
        {"notFound", LoginItemStatus::notFound},
    };
    return names;
}

const std::map<std::string, Outcome>& outcomeNames() {
    static const std::map<std::string, Outcome> names = {
        {"succeeds", Outcome::succeeds},
        {"fails", Outcome::fails},
        {"needsApproval", Outcome::needsApproval},
    };
    return names;
}

std::string statusName(LoginItemStatus status) {
    for (const auto& [name, value] : statusNames()) {
        if (value == status) {
            return name;
        }
    }
    return "?";
}

std::optional<std::string> validateLoginItem(const Json& v) {
    if (auto error = check::isObject(v, "loginItem")) {
        return error;
    }
    if (auto error = check::onlyKeys(v, {"status", "register", "unregister"})) {
        return error;
    }
    if (v.contains("status")) {
        if (auto error = check::oneOf(v["status"], "status", check::namesOf(statusNames()))) {
            return error;
        }
    }
    for (const char* key : {"register", "unregister"}) {
        if (v.contains(key)) {
            if (auto error = check::oneOf(v[key], key, check::namesOf(outcomeNames()))) {
                return error;
            }
        }
    }
    return std::nullopt;
}

void applyLoginItem(ScenarioSession& session, const Json& v) {
    SimLoginItems& items = session.mac().loginItems();
    if (v.contains("status")) {
        items.setStatus(statusNames().at(v["status"].get<std::string>()));
    }
    if (v.contains("register")) {
        items.setRegisterOutcome(outcomeNames().at(v["register"].get<std::string>()));
    }
    if (v.contains("unregister")) {
        items.setUnregisterOutcome(outcomeNames().at(v["unregister"].get<std::string>()));
    }
}

}  // namespace

void registerShellWords(StepRegistry& r) {
    r.addWorldKey({"loginItem",
                   "the login item: {\"status\": \"notRegistered\" (default), \"enabled\", "
                   "\"requiresApproval\" or \"notFound\"; \"register\" and \"unregister\": "
                   "\"succeeds\" (default), \"fails\" or \"needsApproval\"}",
                   validateLoginItem, applyLoginItem});
    r.addStep(
        {"loginItem", "changes the login item, with the options of the world key",
         [](const Json& s) { return validateLoginItem(s["loginItem"]); },
         [](ScenarioSession& session, const Json& s) { applyLoginItem(session, s["loginItem"]); }});
    r.addWorldKey({"updateFeed",
                   "the update feed's address in the application's information; without it "
                   "the application offers no updates",
                   [](const Json& v) { return check::isString(v, "updateFeed"); },
                   [](ScenarioSession& session, const Json& v) {
                       session.mac().shell().setInfoDictionaryValue(
                           SimSoftwareUpdater::kFeedAddressKey, v.get<std::string>());
                   }});
    r.addStep(flagStep("toggleLaunchAtLogin",
                       "the gear menu's \"Launch at Login\": registers or unregisters the "
                       "login item",
                       [](ScenarioSession&) { LaunchAtLogin::toggle(); }));
    r.addStep(flagStep("checkForUpdates", "the gear menu's \"Check for Updates…\"",
                       [](ScenarioSession&) { UpdaterController::shared().checkForUpdates(); }));
    r.addStep({"automaticUpdates", "the gear menu's \"Update Automatically\": true or false",
               WordSchema{{WordSchema::required("automaticUpdates", WordSchema::Kind::flag)}},
               [](ScenarioSession&, const Json& s) {
                   UpdaterController::shared().setAutomaticallyChecksForUpdates(
                       s["automaticUpdates"].get<bool>());
               }});
    r.addStep(
        {"presentUpdate",
         "the updater is about to show an update: \"framework\" (it shows the window "
         "itself) or \"application\"",
         WordSchema{{WordSchema::choice("presentUpdate", {"framework", "application"},
                                        "presentUpdate is \"framework\" or \"application\"")}},
         [](ScenarioSession& session, const Json& s) {
             session.mac().softwareUpdater().presentUpdate(s["presentUpdate"] == "framework");
         }});

    r.addExpectation(
        {"loginItem",
         "the login item's status: {\"loginItem\": \"enabled\"}; option \"launchAtLogin\" "
         "(what the gear menu shows, true or false)",
         [](const Json& e) -> std::optional<std::string> {
             if (auto error =
                     check::oneOf(e["loginItem"], "loginItem", check::namesOf(statusNames()))) {
                 return error;
             }
             if (e.contains("launchAtLogin")) {
                 if (auto error = check::isBool(e["launchAtLogin"], "launchAtLogin")) {
                     return error;
                 }
             }
             return check::onlyKeys(e, {"loginItem", "launchAtLogin"});
         },
         [](ScenarioSession& session, const Json& e) {
             std::string status = statusName(session.mac().loginItems().status());
             if (status != e["loginItem"]) {
                 throw ExpectationFailure("the login item is " + status + ", not " +
                                          e["loginItem"].get<std::string>());
             }
             if (e.contains("launchAtLogin") &&
                 LaunchAtLogin::isEnabled() != e["launchAtLogin"].get<bool>()) {
                 throw ExpectationFailure("Launch at Login does not show as " +
                                          e["launchAtLogin"].dump());
             }
         }});
    r.addExpectation(
        {"updates",
         "the updater as the gear menu sees it: {\"updates\": {\"available\": true, "
         "\"automatic\": true, \"checks\": 1}} (any of the keys)",
         [](const Json& e) -> std::optional<std::string> {
             if (auto error = check::isObject(e["updates"], "updates")) {
                 return error;
             }
             const Json& u = e["updates"];
             for (const char* key : {"available", "automatic"}) {
                 if (u.contains(key)) {
                     if (auto error = check::isBool(u[key], key)) {
                         return error;
                     }
                 }
             }
             if (u.contains("checks")) {
                 if (auto error = number::checkWhole(u["checks"], "checks", number::kCount)) {
                     return error;
                 }
             }
             if (auto error = check::onlyKeys(u, {"available", "automatic", "checks"})) {
                 return error;
             }
             return check::onlyKeys(e, {"updates"});
         },
         [](ScenarioSession& session, const Json& e) {
             UpdaterController& updater = UpdaterController::shared();
             Json actual = {{"available", updater.isAvailable()},
                            {"automatic", updater.automaticallyChecksForUpdates()},
                            {"checks", session.mac().softwareUpdater().checkCount()}};
             for (const auto& [key, expected] : e["updates"].items()) {
                 if (actual[key] != expected) {
                     throw ExpectationFailure("the updater's " + key + " is " + actual[key].dump() +
                                              ", not " + expected.dump());
                 }
             }
         }});
}

}  // namespace tavlo::sim
