// Scenario words for web browsers: their windows and tabs, the players in the
// tabs, whether they run JavaScript from Apple Events, and expectations about
// what each tab's player received.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Identity.h"
#include "base/SerialQueue.h"
#include "web/WebTabDetection.h"

namespace tavlo::sim {

namespace {

// Scans from the scenario run here, one at a time.
struct ScenarioScanQueue {
    SerialQueue queue{queueLabel(".scenario-scans")};
};

// Windows are numbered from 1, the front one.
constexpr number::WholeRange kWindowNumber{1, number::kCount.most};

WordSchema::Field labelled(WordSchema::Field field, std::string label) {
    field.label = std::move(label);
    return field;
}

using Kind = WordSchema::Kind;

std::optional<std::string> validateTab(const Json& tab) {
    static const WordSchema schema{
        {labelled(WordSchema::required("url", Kind::text), "a tab's url"),
         labelled(WordSchema::optional("title", Kind::text), "a tab's title"),
         WordSchema::optional("playing", Kind::flag)},
        WordSchema::UnknownKeys::checkedFirst};
    if (!tab.is_object()) {
        return "a tab is an object with \"url\"";
    }
    return schema(tab);
}

std::optional<std::string> validateTabs(const Json& tabs) {
    if (!tabs.is_array()) {
        return "tabs are a list of tabs";
    }
    for (const auto& tab : tabs) {
        if (auto error = validateTab(tab)) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<std::string> validateBrowser(const Json& browser) {
    // The tabs are checked below, once it is clear which of the two keys holds them.
    static const WordSchema schema{
        {WordSchema::required("bundleID", Kind::text), WordSchema::optional("name", Kind::text),
         WordSchema::optional("refusal", Kind::text), WordSchema::optional("running", Kind::flag),
         WordSchema::optional("javaScript", Kind::flag),
         WordSchema::choice("dialect", {"safari", "chromium"},
                            "dialect is \"safari\" or \"chromium\""),
         WordSchema::optional("delay", Kind::seconds),
         WordSchema::custom("tabs", [](const Json&) { return std::optional<std::string>(); }),
         WordSchema::custom("windows", [](const Json&) { return std::optional<std::string>(); })},
        WordSchema::UnknownKeys::checkedFirst};
    if (!browser.is_object()) {
        return "a browser is an object with \"bundleID\"";
    }
    if (auto error = schema(browser)) {
        return error;
    }
    if (browser.contains("tabs") && browser.contains("windows")) {
        return "give \"tabs\" (one window) or \"windows\", not both";
    }
    if (browser.contains("tabs")) {
        return validateTabs(browser["tabs"]);
    }
    if (browser.contains("windows")) {
        if (!browser["windows"].is_array()) {
            return "windows are a list of lists of tabs";
        }
        for (const auto& window : browser["windows"]) {
            if (auto error = validateTabs(window)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

SimBrowsers::Tab tabFrom(const Json& tab) {
    return SimBrowsers::Tab{tab["url"].get<std::string>(), tab.value("title", std::string()),
                            tab.value("playing", false)};
}

void addBrowser(ScenarioSession& session, const Json& browser) {
    SimulatedMac& mac = session.mac();
    std::string bundleID = browser["bundleID"].get<std::string>();
    std::string name = browser.value("name", bundleID);
    std::optional<BrowserDialect> dialect;
    if (browser.contains("dialect")) {
        dialect =
            browser["dialect"] == "safari" ? BrowserDialect::safari : BrowserDialect::chromium;
    }
    mac.browsers().addBrowser(bundleID, name, dialect);
    std::vector<Json> windows;
    if (browser.contains("tabs")) {
        windows.push_back(browser["tabs"]);
    }
    if (browser.contains("windows")) {
        windows.insert(windows.end(), browser["windows"].begin(), browser["windows"].end());
    }
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (const auto& tab : windows[w]) {
            mac.browsers().openTab(bundleID, tabFrom(tab), w + 1);
        }
    }
    mac.browsers().setJavaScriptAllowed(bundleID, browser.value("javaScript", true));
    if (browser.contains("refusal")) {
        mac.browsers().setJavaScriptRefusal(bundleID, browser["refusal"].get<std::string>());
    }
    if (browser.contains("delay")) {
        mac.browsers().setResponseDelay(bundleID, number::durationOf(browser["delay"]));
    }
    // A browser the user already lets this application script; the consent
    // key (or step) says otherwise.
    if (!mac.consent().decision(bundleID)) {
        mac.consent().setAnswer(bundleID, SimAppleEventConsent::kGranted);
    }
    if (browser.value("running", true)) {
        mac.workspace().launch(bundleID, name);
    }
}

// The browser a step names with "in"; a failure when the world has none.
std::string browserIn(ScenarioSession& session, const Json& step) {
    std::string bundleID = step["in"].get<std::string>();
    if (!session.mac().browsers().hasBrowser(bundleID)) {
        throw ExpectationFailure("there is no browser " + bundleID);
    }
    return bundleID;
}

// A step or expectation about one tab: {word: url, "in": browser, options...}.
StepRegistry::Validate tabWord(const std::string& word, std::vector<std::string> options) {
    options.push_back(word);
    options.push_back("in");
    return [word, options](const Json& s) -> std::optional<std::string> {
        if (auto error = check::isString(s[word], (word + " (a tab's URL)").c_str())) {
            return error;
        }
        if (auto error = check::isString(s.value("in", Json()), "\"in\" (a browser)")) {
            return error;
        }
        return check::onlyKeys(s, options);
    };
}

std::string commandName(const SimBrowsers::PlayerCommand& command) {
    std::string name(toString(command.command));
    switch (command.via) {
        case SimBrowsers::Via::javaScript:
            return name;
        case SimBrowsers::Via::key:
            return name + " by key";
        case SimBrowsers::Via::session:
            return name + " by now playing";
    }
    return name;
}

}  // namespace

void registerBrowserWords(StepRegistry& r) {
    r.addWorldKey(
        {"browsers",
         "web browsers: [{\"bundleID\", \"name\", \"tabs\": [{\"url\", \"title\", \"playing\"}] "
         "or \"windows\": [[tabs]], \"running\" (true), \"javaScript\" (true), \"refusal\", "
         "\"dialect\", \"delay\"}]",
         [](const Json& v) -> std::optional<std::string> {
             if (!v.is_array()) {
                 return "browsers are a list of browsers";
             }
             for (const auto& browser : v) {
                 if (auto error = validateBrowser(browser)) {
                     return error;
                 }
             }
             return std::nullopt;
         },
         [](ScenarioSession& s, const Json& v) {
             for (const auto& browser : v) {
                 addBrowser(s, browser);
             }
         }});

    r.addStep({"openTab",
               "opens a tab at the end of a window: {\"openTab\": url, \"in\": browser}; options "
               "\"title\", \"playing\", \"window\" (1, the front window; one more opens a new "
               "window)",
               [validate = tabWord("openTab", {"title", "playing", "window"})](
                   const Json& s) -> std::optional<std::string> {
                   if (auto error = validate(s)) {
                       return error;
                   }
                   if (s.contains("window")) {
                       if (auto error = number::checkWhole(s["window"], "window", kWindowNumber)) {
                           return error;
                       }
                   }
                   if (s.contains("title") && !s["title"].is_string()) {
                       return "\"title\" must be a text";
                   }
                   if (s.contains("playing") && !s["playing"].is_boolean()) {
                       return "\"playing\" must be true or false";
                   }
                   return std::nullopt;
               },
               [](ScenarioSession& session, const Json& s) {
                   std::string bundleID = browserIn(session, s);
                   session.mac().browsers().openTab(
                       bundleID,
                       SimBrowsers::Tab{s["openTab"].get<std::string>(),
                                        s.value("title", std::string()), s.value("playing", false)},
                       s.contains("window") ? static_cast<std::size_t>(number::whole(s["window"]))
                                            : std::size_t{1});
               }});
    r.addStep({"closeTab",
               "closes the first tab with that URL: {\"closeTab\": url, \"in\": browser}",
               tabWord("closeTab", {}), [](ScenarioSession& session, const Json& s) {
                   std::string bundleID = browserIn(session, s);
                   std::string url = s["closeTab"].get<std::string>();
                   if (!session.mac().browsers().closeTab(bundleID, url)) {
                       throw ExpectationFailure(bundleID + " has no tab " + url);
                   }
               }});
    r.addStep({"retitleTab",
               "gives a tab a new title, as a player does when the track changes: "
               "{\"retitleTab\": url, \"in\": browser, \"title\": text}",
               [validate =
                    tabWord("retitleTab", {"title"})](const Json& s) -> std::optional<std::string> {
                   if (auto error = validate(s)) {
                       return error;
                   }
                   return check::isString(s.value("title", Json()), "title");
               },
               [](ScenarioSession& session, const Json& s) {
                   std::string bundleID = browserIn(session, s);
                   std::string url = s["retitleTab"].get<std::string>();
                   if (!session.mac().browsers().retitleTab(bundleID, url,
                                                            s["title"].get<std::string>())) {
                       throw ExpectationFailure(bundleID + " has no tab " + url);
                   }
               }});
    for (bool allow : {false, true}) {
        std::string word = allow ? "allowJavaScript" : "blockJavaScript";
        r.addStep({word,
                   allow ? "lets a browser run JavaScript from Apple Events again"
                         : "turns JavaScript from Apple Events off in a browser: "
                           "{\"blockJavaScript\": browser}",
                   [word](const Json& s) -> std::optional<std::string> {
                       if (auto error = check::isString(s[word], (word + " (a browser)").c_str())) {
                           return error;
                       }
                       return check::onlyKeys(s, {word});
                   },
                   [word, allow](ScenarioSession& session, const Json& s) {
                       std::string bundleID = s[word].get<std::string>();
                       if (!session.mac().browsers().hasBrowser(bundleID)) {
                           throw ExpectationFailure("there is no browser " + bundleID);
                       }
                       session.mac().browsers().setJavaScriptAllowed(bundleID, allow);
                   }});
    }

    r.addStep({"scanTabs",
               "scans the running browsers' tabs now, as the panel does every 4 s while it is "
               "open, and waits for the scan: {\"scanTabs\": true}; the tab cache then holds "
               "what it found",
               [](const Json& s) -> std::optional<std::string> {
                   if (s["scanTabs"] != true) {
                       return "scanTabs takes true";
                   }
                   return check::onlyKeys(s, {"scanTabs"});
               },
               [](ScenarioSession& session, const Json&) {
                   // A scan blocks, so it runs off the main thread.
                   session.state<ScenarioScanQueue>().queue.sync([] {
                       WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform()));
                   });
               }});

    r.addExpectation(
        {"tab",
         "a tab and its player: {\"tab\": url, \"in\": browser}; options \"playing\" (true or "
         "false), \"front\" (whether it is the selected tab of the front window), \"received\" "
         "(the commands its player got in the run, in order: \"toggle\", \"next\", "
         "\"previous\", \"toggle by key\", \"next by now playing\")",
         [validate = tabWord("tab", {"playing", "front", "received"})](
             const Json& e) -> std::optional<std::string> {
             if (auto error = validate(e)) {
                 return error;
             }
             for (const char* flag : {"playing", "front"}) {
                 if (e.contains(flag) && !e[flag].is_boolean()) {
                     return std::string("\"") + flag + "\" must be true or false";
                 }
             }
             if (e.contains("received")) {
                 return check::isStringList(e["received"], "received");
             }
             return std::nullopt;
         },
         [](ScenarioSession& session, const Json& e) {
             std::string bundleID = browserIn(session, e);
             std::string url = e["tab"].get<std::string>();
             SimBrowsers& browsers = session.mac().browsers();
             auto tab = browsers.tab(bundleID, url);
             if (!tab) {
                 throw ExpectationFailure(bundleID + " has no tab " + url);
             }
             if (e.contains("playing") && tab->playing != e["playing"].get<bool>()) {
                 throw ExpectationFailure("the player in " + url +
                                          (tab->playing ? " is playing" : " is not playing"));
             }
             if (e.contains("front")) {
                 auto front = browsers.frontTab(bundleID);
                 bool isFront = front && front->url == url;
                 if (isFront != e["front"].get<bool>()) {
                     throw ExpectationFailure(url + (isFront ? " is" : " is not") +
                                              " the front tab of " + bundleID);
                 }
             }
             if (e.contains("received")) {
                 std::vector<std::string> received;
                 for (const auto& command : browsers.received()) {
                     if (command.bundleID == bundleID && command.url == url) {
                         received.push_back(commandName(command));
                     }
                 }
                 if (Json(received) != e["received"]) {
                     throw ExpectationFailure("the player in " + url + " received " +
                                              Json(received).dump() + ", not " +
                                              e["received"].dump());
                 }
             }
         }});
}

}  // namespace tavlo::sim
