// The scenario words every run has: the world's applications and preferences,
// time, notes, and expectations about the log and the simulated applications.

#include <algorithm>
#include <limits>

#include "AppReference.h"
#include "ExpectWindow.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/MemoryLogSink.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"

namespace tavlo::sim {

namespace {

std::optional<std::string> validateAppList(const Json& value) {
    if (!value.is_array()) {
        return "must be a list of applications";
    }
    for (const auto& item : value) {
        if (auto error = AppReference::validate(item)) {
            return error;
        }
    }
    return std::nullopt;
}

// Whole numbers are stored as 64-bit integers.
constexpr number::WholeRange kStoredInteger{std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};

std::optional<std::string> validatePreferenceValue(const Json& value) {
    if (value.is_number_integer()) {
        return number::checkWhole(value, "value", kStoredInteger);
    }
    if (value.is_string() || value.is_boolean() || value.is_number() || value.is_null()) {
        return std::nullopt;
    }
    return "a preference value is a text, a Boolean, a number or null";
}

void writePreference(const std::string& key, const Json& value) {
    DefaultsStore& store = *platform().defaults;
    if (value.is_null()) {
        store.removeObject(key);
    } else if (value.is_string()) {
        store.setObject(key, value.get<std::string>());
    } else if (value.is_boolean()) {
        store.setObject(key, value.get<bool>());
    } else if (value.is_number_integer()) {
        store.setObject(key, static_cast<long long>(number::whole(value)));
    } else {
        store.setObject(key, value.get<double>());
    }
}

Json readPreference(const std::string& key) {
    auto value = platform().defaults->object(key);
    if (!value) {
        return nullptr;
    }
    return std::visit([](const auto& v) { return Json(v); }, *value);
}

using Kind = WordSchema::Kind;

// A step whose only key names an application.
WordSchema appStep(const char* action) {
    return WordSchema{{WordSchema::required(action, Kind::app)}};
}

void installApp(ScenarioSession& session, const Json& value) {
    AppReference ref = AppReference::from(value);
    session.mac().workspace().install(ref.bundleID, ref.name.empty() ? ref.bundleID : ref.name,
                                      ref.path);
}

void launchApp(ScenarioSession& session, const Json& value) {
    AppReference ref = AppReference::from(value);
    session.mac().workspace().launch(ref.bundleID, ref.name);
}

}  // namespace

void registerCoreWords(StepRegistry& r) {
    // World.
    r.addWorldKey({"installed", "applications installed on the Mac", validateAppList,
                   [](ScenarioSession& s, const Json& v) {
                       for (const auto& app : v) {
                           installApp(s, app);
                       }
                   }});
    r.addWorldKey({"running", "applications running when the scenario starts, in launch order",
                   validateAppList, [](ScenarioSession& s, const Json& v) {
                       for (const auto& app : v) {
                           launchApp(s, app);
                       }
                   }});
    r.addWorldKey({"frontmost", "the application in front", AppReference::validate,
                   [](ScenarioSession& s, const Json& v) {
                       s.mac().workspace().setFrontmost(AppReference::from(v).bundleID);
                   }});
    r.addWorldKey({"preferences", "stored settings: key to text, Boolean or number",
                   [](const Json& v) -> std::optional<std::string> {
                       if (auto error = check::isObject(v, "preferences")) {
                           return error;
                       }
                       for (const auto& [key, value] : v.items()) {
                           if (auto error = validatePreferenceValue(value)) {
                               return key + ": " + *error;
                           }
                       }
                       return std::nullopt;
                   },
                   [](ScenarioSession&, const Json& v) {
                       for (const auto& [key, value] : v.items()) {
                           writePreference(key, value);
                       }
                   }});

    // Steps.
    r.addStep({"note", "prints a line in the transcript",
               WordSchema{{WordSchema::required("note", Kind::text)}},
               [](ScenarioSession& session, const Json& s) {
                   session.print("# " + s["note"].get<std::string>());
               }});
    r.addStep({"advance", "lets the given seconds of virtual time pass",
               WordSchema{{WordSchema::required("advance", Kind::seconds)}},
               [](ScenarioSession& session, const Json& s) {
                   session.advance(number::secondsOf(s["advance"]));
               }});
    r.addStep({"install", "installs an application", appStep("install"),
               [](ScenarioSession& session, const Json& s) { installApp(session, s["install"]); }});
    r.addStep({"uninstall", "removes an installed application", appStep("uninstall"),
               [](ScenarioSession& session, const Json& s) {
                   session.mac().workspace().uninstall(AppReference::from(s["uninstall"]).bundleID);
               }});
    r.addStep({"launch", "starts an application", appStep("launch"),
               [](ScenarioSession& session, const Json& s) { launchApp(session, s["launch"]); }});
    r.addStep({"quit", "ends every instance of an application", appStep("quit"),
               [](ScenarioSession& session, const Json& s) {
                   session.mac().workspace().quit(AppReference::from(s["quit"]).bundleID);
               }});
    r.addStep({"frontmost", "brings an application to the front", appStep("frontmost"),
               [](ScenarioSession& session, const Json& s) {
                   session.mac().workspace().setFrontmost(
                       AppReference::from(s["frontmost"]).bundleID);
               }});
    r.addStep(
        {"setPreference",
         "stores a setting: {\"setPreference\": key, \"value\": v}; null removes it",
         WordSchema{{WordSchema::required("setPreference", Kind::text),
                     WordSchema::custom("value", validatePreferenceValue,
                                        "setPreference needs a \"value\" (null removes the key)")}},
         [](ScenarioSession&, const Json& s) {
             writePreference(s["setPreference"].get<std::string>(), s["value"]);
         }});
    r.addStep({"expect", "checks that something holds; see the expectations",
               // The expectation itself is checked by the loader, against its own word.
               WordSchema{{WordSchema::anyValue("expect", "expect needs an expectation")}},
               [](ScenarioSession& session, const Json& s) {
                   const Json& expect = s["expect"];
                   for (const auto& [key, value] : expect.items()) {
                       if (const auto* word = StepRegistry::builtin().expectation(key)) {
                           word->apply(session, expect);
                           return;
                       }
                   }
               }});

    // Expectations.
    r.addExpectation(
        {"log",
         "a log line with exactly this text, written by the last step; options: "
         "\"category\", \"count\" (exact number), \"absent\": true, \"anywhere\": true (whole run)",
         WordSchema{{WordSchema::required("log", Kind::text),
                     WordSchema::quoted(WordSchema::optional("category", Kind::text)),
                     WordSchema::count(),
                     WordSchema::quoted(WordSchema::optional("absent", Kind::flag)),
                     WordSchema::quoted(WordSchema::optional("anywhere", Kind::flag))}},
         [](ScenarioSession& session, const Json& e) {
             std::string text = e["log"].get<std::string>();
             std::string category = e.value("category", std::string());
             std::size_t from = e.value("anywhere", false) ? 0 : session.expectWindow().firstRecord;
             auto records = session.logs().records();
             std::size_t seen = 0;
             std::vector<std::string> window;
             for (std::size_t i = from; i < records.size(); ++i) {
                 if (!category.empty() && records[i].category != category) {
                     continue;
                 }
                 window.push_back(records[i].message);
                 seen += records[i].message == text ? 1 : 0;
             }
             bool absent = e.value("absent", false);
             std::optional<std::size_t> count;
             if (e.contains("count")) {
                 count = static_cast<std::size_t>(number::whole(e["count"]));
             }
             bool holds = absent ? seen == 0 : count ? seen == *count : seen > 0;
             if (holds) {
                 return;
             }
             std::string message =
                 absent  ? "expected no log line \"" + text + "\", saw " + std::to_string(seen)
                 : count ? "expected " + std::to_string(*count) + " log lines \"" + text +
                               "\", saw " + std::to_string(seen)
                         : "expected a log line \"" + text + "\"";
             message += "; the lines were:";
             if (window.empty()) {
                 message += " (none)";
             }
             for (const auto& line : window) {
                 message += "\n    " + line;
             }
             throw ExpectationFailure(message);
         }});
    r.addExpectation({"running", "whether an application runs; option \"is\" (default true)",
                      WordSchema{{WordSchema::required("running", Kind::app),
                                  WordSchema::quoted(WordSchema::optional("is", Kind::flag))}},
                      [](ScenarioSession& session, const Json& e) {
                          AppReference ref = AppReference::from(e["running"]);
                          bool wanted = e.value("is", true);
                          bool actual = session.mac().workspace().isRunning(ref.bundleID);
                          if (actual != wanted) {
                              throw ExpectationFailure(
                                  (ref.name.empty() ? ref.bundleID : ref.name) +
                                  (actual ? " is running" : " is not running"));
                          }
                      }});
    r.addExpectation(
        {"preference", "a stored setting: {\"preference\": key, \"equals\": v}; null means absent",
         WordSchema{{WordSchema::required("preference", Kind::text),
                     WordSchema::anyValue("equals", "preference needs \"equals\"")}},
         [](ScenarioSession&, const Json& e) {
             Json actual = readPreference(e["preference"].get<std::string>());
             if (actual != e["equals"]) {
                 throw ExpectationFailure("preference " + e["preference"].get<std::string>() +
                                          " is " + actual.dump() + ", not " + e["equals"].dump());
             }
         }});
    r.addExpectation({"opened", "the workspace was asked to open this location or application path",
                      WordSchema{{WordSchema::required("opened", Kind::text), WordSchema::count()}},
                      [](ScenarioSession& session, const Json& e) {
                          std::string target = e["opened"].get<std::string>();
                          auto opened = session.mac().workspace().opened();
                          auto seen = static_cast<std::size_t>(std::count_if(
                              opened.begin(), opened.end(),
                              [&](const auto& record) { return record.target == target; }));
                          bool holds =
                              e.contains("count")
                                  ? seen == static_cast<std::size_t>(number::whole(e["count"]))
                                  : seen > 0;
                          if (!holds) {
                              throw ExpectationFailure("\"" + target + "\" was opened " +
                                                       std::to_string(seen) + " times");
                          }
                      }});
}

}  // namespace tavlo::sim
