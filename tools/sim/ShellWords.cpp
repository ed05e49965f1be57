// Scenario words for the application shell's services: the login item and
// the software updater, as the panel's gear menu uses them.

#include <map>
#include <string>

#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "WordValues.h"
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

// The login item's options, as the world key and the step take them.
const WordSchema::Field& loginItemField() {
    static const WordSchema::Field field = WordSchema::object(
        "loginItem",
        WordSchema{{WordSchema::oneOf("status", check::namesOf(statusNames())),
                    WordSchema::oneOf("register", check::namesOf(outcomeNames())),
                    WordSchema::oneOf("unregister", check::namesOf(outcomeNames()))},
                   WordSchema::UnknownKeys::checkedFirst},
        true);
    return field;
}

std::optional<std::string> validateLoginItem(const Json& v) {
    return WordSchema::checkValue(loginItemField(), v);
}

void applyLoginItem(ScenarioSession& session, const Json& v) {
    SimLoginItems& items = session.mac().loginItems();
    WordValues options(*loginItemField().schema, v);
    if (auto status = options.text("status")) {
        items.setStatus(statusNames().at(*status));
    }
    if (auto outcome = options.text("register")) {
        items.setRegisterOutcome(outcomeNames().at(*outcome));
    }
    if (auto outcome = options.text("unregister")) {
        items.setUnregisterOutcome(outcomeNames().at(*outcome));
    }
}

const WordSchema& loginItemExpectation() {
    static const WordSchema schema{{WordSchema::oneOf("loginItem", check::namesOf(statusNames())),
                                    WordSchema::optional("launchAtLogin", WordSchema::Kind::flag)}};
    return schema;
}

const WordSchema& updatesExpectation() {
    static const WordSchema schema{
        {WordSchema::object("updates",
                            WordSchema{{WordSchema::optional("available", WordSchema::Kind::flag),
                                        WordSchema::optional("automatic", WordSchema::Kind::flag),
                                        WordSchema::optional("checks", WordSchema::Kind::whole)}},
                            true)}};
    return schema;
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
         loginItemExpectation(), [](ScenarioSession& session, const Json& e) {
             WordValues expected(loginItemExpectation(), e);
             std::string status = statusName(session.mac().loginItems().status());
             std::string wanted = *expected.text("loginItem");
             if (status != wanted) {
                 throw ExpectationFailure("the login item is " + status + ", not " + wanted);
             }
             if (auto shown = expected.flag("launchAtLogin");
                 shown && LaunchAtLogin::isEnabled() != *shown) {
                 throw ExpectationFailure("Launch at Login does not show as " +
                                          Json(*shown).dump());
             }
         }});
    r.addExpectation({"updates",
                      "the updater as the gear menu sees it: {\"updates\": {\"available\": true, "
                      "\"automatic\": true, \"checks\": 1}} (any of the keys)",
                      updatesExpectation(), [](ScenarioSession& session, const Json& e) {
                          UpdaterController& updater = UpdaterController::shared();
                          Json actual = {{"available", updater.isAvailable()},
                                         {"automatic", updater.automaticallyChecksForUpdates()},
                                         {"checks", session.mac().softwareUpdater().checkCount()}};
                          for (const auto& [key, expected] : e["updates"].items()) {
                              if (actual[key] != expected) {
                                  throw ExpectationFailure("the updater's " + key + " is " +
                                                           actual[key].dump() + ", not " +
                                                           expected.dump());
                              }
                          }
                      }});
}

}  // namespace tavlo::sim
