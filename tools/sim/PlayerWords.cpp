// Scenario words for the native players: how a scriptable player behaves, a
// command sent straight to a player's controller, and expectations about the
// Apple Events and key strokes the players received.

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AppReference.h"
#include "PerApplicationSetting.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "app/ControllerFactory.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"

namespace tavlo::sim {

namespace {

// Commands from the scenario run here, one at a time, as the coordinator's do.
struct ScenarioCommandQueue {
    SerialQueue queue{queueLabel(".scenario-commands")};
};

const std::vector<std::string> kCommands = {"playPause", "nextTrack", "previousTrack"};
// Longer than any command's own limits (a reply timeout, consent questions).
constexpr Duration kCommandLimit = std::chrono::seconds(60);
constexpr const char* kCommandTo = "command needs \"to\": a player's catalogue id";
// Key codes are 16 bits wide.
constexpr number::WholeRange kKeyCode{0, 0xFFFF};

// How one scriptable player behaves, in the world map and the step.
std::vector<WordSchema::Field> playerOptions() {
    return {WordSchema::optional("refuses", WordSchema::Kind::texts),
            WordSchema::custom("fails",
                               [](const Json& fails) -> std::optional<std::string> {
                                   if (auto error = check::isObject(fails, "fails")) {
                                       return error;
                                   }
                                   for (const auto& [selector, text] : fails.items()) {
                                       if (!text.is_string()) {
                                           return "fails maps a selector (\"\" for every event) "
                                                  "to an error text";
                                       }
                                   }
                                   return std::nullopt;
                               }),
            WordSchema::optional("unresponsive", WordSchema::Kind::flag)};
}

void applyPlayer(ScenarioSession& session, const std::string& bundleID, const WordValues& options) {
    SimScriptingBridge& bridge = session.mac().scriptingBridge();
    for (const auto& member : options.texts("refuses").value_or(std::vector<std::string>{})) {
        bridge.refuse(bundleID, member);
    }
    if (options.has("fails")) {
        for (const auto& [selector, text] : options.value("fails").items()) {
            bridge.failEvents(bundleID, selector, text.get<std::string>());
        }
    }
    if (auto unresponsive = options.flag("unresponsive")) {
        bridge.setUnresponsive(bundleID, *unresponsive);
    }
}

using Kind = WordSchema::Kind;

// The application an expectation is about: {"to": app}.
WordSchema::Field toField() {
    return WordSchema::quoted(WordSchema::required("to", Kind::app));
}

// "0x100000" or a number.
std::optional<std::uint64_t> parseFlags(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<long long>() >= 0) {
        return static_cast<std::uint64_t>(value.get<long long>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() > 2 && text.rfind("0x", 0) == 0 &&
            text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos &&
            text.size() <= 18) {
            return std::stoull(text.substr(2), nullptr, 16);
        }
    }
    return std::nullopt;
}

// {"keyStroke": code}: a key code, 16 bits wide.
WordSchema::Field keyStrokeField() {
    WordSchema::Field field = WordSchema::required("keyStroke", Kind::whole);
    field.range = kKeyCode;
    return field;
}

std::string nameOf(const AppReference& ref) {
    return ref.name.empty() ? ref.bundleID : ref.name;
}

void expectCount(std::size_t seen, const Json& e, const std::string& what,
                 const std::vector<std::string>& received) {
    std::optional<std::size_t> count;
    if (e.contains("count")) {
        count = static_cast<std::size_t>(number::whole(e["count"]));
    }
    bool holds = count ? seen == *count : seen > 0;
    if (holds) {
        return;
    }
    std::string message =
        count ? "expected " + std::to_string(*count) : std::string("expected at least one");
    message += " " + what + ", saw " + std::to_string(seen) + "; received:";
    if (received.empty()) {
        message += " (nothing)";
    }
    for (const auto& line : received) {
        message += "\n    " + line;
    }
    throw ExpectationFailure(message);
}

}  // namespace

void registerPlayerWords(StepRegistry& r) {
    addPerApplicationSetting(
        r, {"players",
            "how scriptable players behave: {app: {\"refuses\": [selectors], \"fails\": "
            "{selector: error text}, \"unresponsive\": true}}",
            "player",
            "changes how a scriptable player behaves: {\"player\": app, \"refuses\": [...], "
            "\"fails\": {selector: text}, \"unresponsive\": true}",
            playerOptions(), applyPlayer, std::nullopt});
    r.addStep(
        {"command",
         "sends one command straight to a player's controller, on a command queue: "
         "{\"command\": \"nextTrack\", \"to\": \"tidal\"}; commands are playPause, nextTrack, "
         "previousTrack; the step lasts as long as the command blocks",
         WordSchema{
             {WordSchema::choice("command", std::vector<Json>(kCommands.begin(), kCommands.end()),
                                 "command is \"playPause\", \"nextTrack\" or \"previousTrack\""),
              WordSchema::custom(
                  "to",
                  [](const Json& to) -> std::optional<std::string> {
                      if (!to.is_string() || !TargetAppRegistry::app(to.get<std::string>())) {
                          return kCommandTo;
                      }
                      return std::nullopt;
                  },
                  kCommandTo)}},
         [](ScenarioSession& session, const Json& s) {
             TargetApp target = *TargetAppRegistry::app(s["to"].get<std::string>());
             auto controller = ControllerFactory::controller(target, platform());
             if (!controller) {
                 session.print("# no controller for " + target.displayName);
                 return;
             }
             std::string command = s["command"].get<std::string>();
             // The main thread keeps pumping while the command runs: answers
             // that the command waits for (consent questions) arrive there.
             auto done = std::make_shared<std::atomic<bool>>(false);
             session.state<ScenarioCommandQueue>().queue.async([controller, command, done] {
                 if (command == "playPause") {
                     controller->playPause();
                 } else if (command == "nextTrack") {
                     controller->nextTrack();
                 } else {
                     controller->previousTrack();
                 }
                 done->store(true);
                 MainQueue::shared().async([] {});
             });
             if (!session.runtime().runUntil([done] { return done->load(); }, kCommandLimit)) {
                 throw ExpectationFailure("the command to " + target.displayName +
                                          " did not finish within " +
                                          std::to_string(toSeconds(kCommandLimit)) + " s");
             }
         }});

    r.addExpectation(
        {"appleEvent",
         "an application received this Apple Event in the run: {\"appleEvent\": \"playpause\", "
         "\"to\": app}; options \"count\" (exact number), \"failed\": true (only failed ones)",
         WordSchema{{WordSchema::required("appleEvent", Kind::text), toField(),
                     WordSchema::optional("failed", Kind::flag), WordSchema::count()}},
         [](ScenarioSession& session, const Json& e) {
             AppReference ref = AppReference::from(e["to"]);
             std::string selector = e["appleEvent"].get<std::string>();
             bool onlyFailed = e.value("failed", false);
             std::size_t seen = 0;
             std::vector<std::string> received;
             for (const auto& event : session.mac().scriptingBridge().receivedBy(ref.bundleID)) {
                 received.push_back(event.selector + (event.error ? " (failed)" : ""));
                 seen += event.selector == selector && (!onlyFailed || event.error) ? 1 : 0;
             }
             expectCount(seen, e, "Apple Event " + selector + " to " + nameOf(ref), received);
         }});
    r.addExpectation(
        {"keyStroke",
         "an application received this key code in the run: {\"keyStroke\": 124, \"to\": app}; "
         "options \"flags\" (a number or \"0x100000\"), \"phase\" (\"down\" or \"up\"), \"count\" "
         "(exact number of matching events)",
         WordSchema{{keyStrokeField(), toField(),
                     WordSchema::custom("flags",
                                        [](const Json& flags) -> std::optional<std::string> {
                                            if (!parseFlags(flags)) {
                                                return "\"flags\" is a whole number or a text "
                                                       "such as \"0x100000\"";
                                            }
                                            return std::nullopt;
                                        }),
                     WordSchema::choice("phase", {"down", "up"}, "\"phase\" is \"down\" or \"up\""),
                     WordSchema::count()}},
         [](ScenarioSession& session, const Json& e) {
             AppReference ref = AppReference::from(e["to"]);
             auto keyCode = static_cast<std::uint16_t>(number::whole(e["keyStroke"]));
             std::optional<std::uint64_t> flags;
             if (e.contains("flags")) {
                 flags = parseFlags(e["flags"]);
             }
             std::optional<bool> keyDown;
             if (e.contains("phase")) {
                 keyDown = e["phase"] == "down";
             }
             std::size_t seen = 0;
             std::vector<std::string> received;
             for (const auto& event : session.mac().keyEvents().receivedBy(ref.bundleID)) {
                 received.push_back("key " + std::to_string(event.keyCode) +
                                    (event.keyDown ? " down" : " up") + " flags " +
                                    SimKeyEventPoster::describeFlags(event.flags));
                 bool matches = event.keyCode == keyCode && (!flags || event.flags == *flags) &&
                                (!keyDown || event.keyDown == *keyDown);
                 seen += matches ? 1 : 0;
             }
             std::string what =
                 "key events " + std::to_string(keyCode) +
                 (flags ? " flags " + SimKeyEventPoster::describeFlags(*flags) : "") + " to " +
                 nameOf(ref);
             expectCount(seen, e, what, received);
         }});
}

}  // namespace tavlo::sim
