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
#include "WordValues.h"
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

using Kind = WordSchema::Kind;

const WordSchema& tabSchema() {
    static const WordSchema schema{
        {WordSchema::labelled(WordSchema::required("url", Kind::text), "a tab's url"),
         WordSchema::labelled(WordSchema::optional("title", Kind::text), "a tab's title"),
         WordSchema::optional("playing", Kind::flag)},
        WordSchema::UnknownKeys::checkedFirst};
    return schema;
}

// One window's tabs.
WordSchema::Field tabsField(std::string name) {
    return WordSchema::listOf(std::move(name),
                              WordSchema::custom("tab",
                                                 [](const Json& tab) -> std::optional<std::string> {
                                                     if (!tab.is_object()) {
                                                         return "a tab is an object with \"url\"";
                                                     }
                                                     return tabSchema()(tab);
                                                 }),
                              "tabs are a list of tabs");
}

const WordSchema& browserSchema() {
    // The tabs are checked after the other keys, once it is clear which of the
    // two keys holds them.
    static const WordSchema schema{
        {WordSchema::required("bundleID", Kind::text), WordSchema::optional("name", Kind::text),
         WordSchema::optional("refusal", Kind::text), WordSchema::optional("running", Kind::flag),
         WordSchema::optional("javaScript", Kind::flag),
         WordSchema::choice("dialect", {"safari", "chromium"},
                            "dialect is \"safari\" or \"chromium\""),
         WordSchema::optional("delay", Kind::seconds), WordSchema::anything("tabs"),
         WordSchema::anything("windows")},
        WordSchema::UnknownKeys::checkedFirst};
    return schema;
}

std::optional<std::string> validateBrowser(const Json& browser) {
    if (!browser.is_object()) {
        return "a browser is an object with \"bundleID\"";
    }
    if (auto error = browserSchema()(browser)) {
        return error;
    }
    if (browser.contains("tabs") && browser.contains("windows")) {
        return "give \"tabs\" (one window) or \"windows\", not both";
    }
    if (browser.contains("tabs")) {
        return WordSchema::checkValue(tabsField("tabs"), browser["tabs"]);
    }
    if (browser.contains("windows")) {
        return WordSchema::checkValue(WordSchema::listOf("windows", tabsField("window"),
                                                         "windows are a list of lists of tabs"),
                                      browser["windows"]);
    }
    return std::nullopt;
}

SimBrowsers::Tab tabFrom(const Json& tab) {
    WordValues values(tabSchema(), tab);
    return SimBrowsers::Tab{*values.text("url"), values.text("title", ""),
                            values.flag("playing", false)};
}

void addBrowser(ScenarioSession& session, const Json& browser) {
    SimulatedMac& mac = session.mac();
    WordValues values(browserSchema(), browser);
    std::string bundleID = *values.text("bundleID");
    std::string name = values.text("name", bundleID);
    std::optional<BrowserDialect> dialect;
    if (auto named = values.text("dialect")) {
        dialect = *named == "safari" ? BrowserDialect::safari : BrowserDialect::chromium;
    }
    mac.browsers().addBrowser(bundleID, name, dialect);
    std::vector<Json> windows;
    if (values.has("tabs")) {
        windows.push_back(values.value("tabs"));
    }
    if (values.has("windows")) {
        const Json& listed = values.value("windows");
        windows.insert(windows.end(), listed.begin(), listed.end());
    }
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (const auto& tab : windows[w]) {
            mac.browsers().openTab(bundleID, tabFrom(tab), w + 1);
        }
    }
    mac.browsers().setJavaScriptAllowed(bundleID, values.flag("javaScript", true));
    if (auto refusal = values.text("refusal")) {
        mac.browsers().setJavaScriptRefusal(bundleID, *refusal);
    }
    if (auto delay = values.duration("delay")) {
        mac.browsers().setResponseDelay(bundleID, *delay);
    }
    // A browser the user already lets this application script; the consent
    // key (or step) says otherwise.
    if (!mac.consent().decision(bundleID)) {
        mac.consent().setAnswer(bundleID, SimAppleEventConsent::kGranted);
    }
    if (values.flag("running", true)) {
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
WordSchema tabWord(const std::string& word, std::vector<WordSchema::Field> options) {
    std::vector<WordSchema::Field> fields{
        WordSchema::own(
            WordSchema::labelled(WordSchema::required(word, Kind::text), word + " (a tab's URL)")),
        WordSchema::own(
            WordSchema::labelled(WordSchema::required("in", Kind::text), "\"in\" (a browser)"))};
    fields.insert(fields.end(), options.begin(), options.end());
    return WordSchema(std::move(fields), WordSchema::UnknownKeys::checkedAfterOwn);
}

const WordSchema& openTabStep() {
    static const WordSchema schema = [] {
        WordSchema::Field window = WordSchema::optional("window", Kind::whole);
        window.range = kWindowNumber;
        return tabWord("openTab",
                       {window, WordSchema::quoted(WordSchema::optional("title", Kind::text)),
                        WordSchema::quoted(WordSchema::optional("playing", Kind::flag))});
    }();
    return schema;
}

const WordSchema& retitleTabStep() {
    static const WordSchema schema =
        tabWord("retitleTab", {WordSchema::required("title", Kind::text)});
    return schema;
}

const WordSchema& tabExpectation() {
    static const WordSchema schema =
        tabWord("tab", {WordSchema::quoted(WordSchema::optional("playing", Kind::flag)),
                        WordSchema::quoted(WordSchema::optional("front", Kind::flag)),
                        WordSchema::optional("received", Kind::texts)});
    return schema;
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
         [](const Json& v) {
             return WordSchema::checkValue(
                 WordSchema::listOf("browsers", WordSchema::custom("browser", validateBrowser),
                                    "browsers are a list of browsers"),
                 v);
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
               openTabStep(), [](ScenarioSession& session, const Json& s) {
                   std::string bundleID = browserIn(session, s);
                   WordValues values(openTabStep(), s);
                   session.mac().browsers().openTab(
                       bundleID,
                       SimBrowsers::Tab{*values.text("openTab"), values.text("title", ""),
                                        values.flag("playing", false)},
                       static_cast<std::size_t>(values.whole("window").value_or(1)));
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
               retitleTabStep(), [](ScenarioSession& session, const Json& s) {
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
                   WordSchema{{WordSchema::labelled(WordSchema::required(word, Kind::text),
                                                    word + " (a browser)")}},
                   [word, allow](ScenarioSession& session, const Json& s) {
                       std::string bundleID = s[word].get<std::string>();
                       if (!session.mac().browsers().hasBrowser(bundleID)) {
                           throw ExpectationFailure("there is no browser " + bundleID);
                       }
                       session.mac().browsers().setJavaScriptAllowed(bundleID, allow);
                   }});
    }

    r.addStep(flagStep("scanTabs",
                       "scans the running browsers' tabs now, as the panel does every 4 s while it "
                       "is open, and waits for the scan: {\"scanTabs\": true}; the tab cache then "
                       "holds what it found",
                       [](ScenarioSession& session) {
                           // A scan blocks, so it runs off the main thread.
                           session.state<ScenarioScanQueue>().queue.sync([] {
                               WebTabDetection::refreshMatches(
                                   WebTabDetection::Services::of(platform()));
                           });
                       }));

    r.addExpectation(
        {"tab",
         "a tab and its player: {\"tab\": url, \"in\": browser}; options \"playing\" (true or "
         "false), \"front\" (whether it is the selected tab of the front window), \"received\" "
         "(the commands its player got in the run, in order: \"toggle\", \"next\", "
         "\"previous\", \"toggle by key\", \"next by now playing\")",
         tabExpectation(), [](ScenarioSession& session, const Json& e) {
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
