// Scenario words for the drop-down panel's state: opening and closing it,
// picking a row, the arrow keys, the browser-access offer, and expectations
// on every value of the panel's model.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppReference.h"
#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "WordValues.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "ui/panel/PanelController.h"

namespace tavlo::sim {

namespace {

const std::map<PermissionWarningKind, std::string>& warningNames() {
    static const std::map<PermissionWarningKind, std::string> names = {
        {PermissionWarningKind::none, "none"},
        {PermissionWarningKind::needsGrant, "needsGrant"},
        {PermissionWarningKind::needsReopen, "needsReopen"},
        {PermissionWarningKind::mayNeedReopen, "mayNeedReopen"},
    };
    return names;
}

Json optionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json idsOf(const std::vector<TargetApp>& apps) {
    Json ids = Json::array();
    for (const TargetApp& app : apps) {
        ids.push_back(app.id);
    }
    return ids;
}

// The model's values as the expectation names them.
Json modelValue(const PanelViewModel& model, const std::string& key) {
    if (key == "open") {
        return model.isPanelOpen.get();
    }
    if (key == "permissionWarning") {
        return warningNames().at(model.permissionWarning.get());
    }
    if (key == "automationWarning") {
        const auto& warning = model.automationWarning.get();
        return warning ? Json{{"name", warning->name},
                              {"title", warning->title},
                              {"explanation", warning->explanation}}
                       : Json(nullptr);
    }
    if (key == "browserPrimer") {
        const auto& primer = model.browserPrimer.get();
        return primer ? Json{{"bundleID", primer->bundleID}, {"name", primer->name}}
                      : Json(nullptr);
    }
    if (key == "selected") {
        return optionalText(model.selectedTargetID.get());
    }
    if (key == "highlight") {
        return optionalText(model.keyboardHighlightedRowID.get());
    }
    if (key == "detectedPlayers") {
        return idsOf(model.detectedPlayers.get());
    }
    if (key == "visibleWebApps") {
        return idsOf(model.visibleWebApps());
    }
    if (key == "rows") {
        return Json(model.navigableRowIDs());
    }
    Json tabs = Json::object();
    for (const auto& [id, match] : model.webTabs.get()) {
        tabs[id] = Json{{"url", match.url}, {"in", match.browserBundleID}};
    }
    return tabs;
}

// An object expected of a record holds when every key it gives matches.
bool matches(const Json& actual, const Json& expected) {
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key) || !matches(actual[key], value)) {
                return false;
            }
        }
        return true;
    }
    return actual == expected;
}

const WordSchema& modelExpectation() {
    static const WordSchema schema = [] {
        std::vector<Json> warnings;
        for (const auto& [kind, name] : warningNames()) {
            warnings.push_back(name);
        }
        return WordSchema{{WordSchema::object(
            "panel",
            WordSchema{
                {WordSchema::anything("open"),
                 WordSchema::choice("permissionWarning", warnings,
                                    "permissionWarning is \"none\", \"needsGrant\", "
                                    "\"needsReopen\" or \"mayNeedReopen\""),
                 WordSchema::anything("automationWarning"), WordSchema::anything("browserPrimer"),
                 WordSchema::anything("selected"), WordSchema::anything("highlight"),
                 WordSchema::optional("detectedPlayers", WordSchema::Kind::texts),
                 WordSchema::optional("visibleWebApps", WordSchema::Kind::texts),
                 WordSchema::optional("rows", WordSchema::Kind::texts),
                 WordSchema::anything("webTabs")},
                WordSchema::UnknownKeys::checkedFirst},
            true)}};
    }();
    return schema;
}

const WordSchema& permissionStateStep() {
    static const WordSchema schema{{WordSchema::object(
        "permissionState",
        WordSchema{{WordSchema::required("trusted", WordSchema::Kind::flag),
                    WordSchema::required("tapRunning", WordSchema::Kind::flag),
                    WordSchema::optional("trustMayBeStale", WordSchema::Kind::flag)}},
        true)}};
    return schema;
}

}  // namespace

void registerPanelWords(StepRegistry& r) {
    r.addStep(flagStep("openPanel",
                       "opens the panel's model without its window: {\"openPanel\": true}; its "
                       "recent tabs, players, "
                       "Automation warning and browser offer are refreshed, and the now-playing, "
                       "audio and tab polls start",
                       [](ScenarioSession& session) { panelOf(session).openModel(); }));
    r.addStep(flagStep("closePanel",
                       "closes the panel's model: {\"closePanel\": true}; the polls stop, and the "
                       "highlight, the Automation warning and the browser offer go",
                       [](ScenarioSession& session) { panelOf(session).closeModel(); }));
    r.addStep(
        {"permissionState",
         "pushes a trust change into the panel as the coordinator does: {\"trusted\": "
         "true, \"tapRunning\": false, \"trustMayBeStale\": false} (the last one optional)",
         permissionStateStep(), [](ScenarioSession& session, const Json& s) {
             WordValues state = *WordValues(permissionStateStep(), s).object("permissionState");
             panelOf(session).setPermissionState(*state.flag("trusted"), *state.flag("tapRunning"),
                                                 state.flag("trustMayBeStale", false));
         }});
    r.addStep(
        {"clickRow",
         "picks a row of the panel, as a click does: a player id, or null to clear the "
         "choice",
         WordSchema{{WordSchema::textOrNull("clickRow", "clickRow takes a player id or null")}},
         [](ScenarioSession& session, const Json& s) {
             panelOf(session).commitSelection(
                 s["clickRow"].is_null() ? std::nullopt
                                         : std::optional(s["clickRow"].get<std::string>()));
         }});
    r.addStep({"arrowKey", "moves the panel's keyboard highlight: \"up\" or \"down\"",
               WordSchema{{WordSchema::choice("arrowKey", {"up", "down"},
                                              "arrowKey is \"up\" or \"down\"")}},
               [](ScenarioSession& session, const Json& s) {
                   panelOf(session).viewModel().moveHighlight(
                       s["arrowKey"] == "up" ? PanelViewModel::HighlightDirection::up
                                             : PanelViewModel::HighlightDirection::down);
               }});
    r.addStep({"allowBrowser",
               "the browser offer's allow button: asks the browser for Automation consent with "
               "the system's prompt, then scans and checks the offer again",
               WordSchema{{WordSchema::required("allowBrowser", WordSchema::Kind::app)}},
               [](ScenarioSession& session, const Json& s) {
                   panelOf(session).requestBrowserAccess(
                       AppReference::from(s["allowBrowser"]).bundleID);
               }});
    r.addStep(flagStep("dismissBrowserPrimer",
                       "the browser offer's \"No thanks\" button: {\"dismissBrowserPrimer\": true}",
                       [](ScenarioSession& session) { panelOf(session).dismissBrowserPrimer(); }));
    r.addStep(flagStep("restoreBrowserPrimer",
                       "clears the stored refusal of the browser offer and posts that it was "
                       "restored, as the panel's menu does; an open panel checks the offer again",
                       [](ScenarioSession&) {
                           Preferences::setBrowserAccessDismissed(false);
                           platform().notifications->post(
                               Notification{Preferences::tavloBrowserPrimerRestored, std::nullopt});
                       }));

    r.addExpectation(
        {"panel",
         "values of the panel's model: {\"panel\": {\"open\", \"permissionWarning\", "
         "\"automationWarning\", \"browserPrimer\", \"selected\", \"highlight\", "
         "\"detectedPlayers\", \"visibleWebApps\", \"rows\", \"webTabs\"}}; records may give "
         "some of their fields",
         modelExpectation(), [](ScenarioSession& session, const Json& e) {
             const PanelViewModel& model = panelOf(session).viewModel();
             for (const auto& [key, expected] : e["panel"].items()) {
                 Json actual = modelValue(model, key);
                 if (!matches(actual, expected)) {
                     throw ExpectationFailure("the panel's " + key + " is " + actual.dump() +
                                              ", not " + expected.dump());
                 }
             }
         }});
}

}  // namespace tavlo::sim
