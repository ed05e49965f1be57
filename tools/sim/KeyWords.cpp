// Scenario words for the media keys: pressing and holding keys, other special
// keys, the system disabling the tap, and what became of each key event.

#include <map>

#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimulatedMac.h"
#include "base/MemoryLogSink.h"
#include "platform/KeyCodes.h"

namespace tavlo::sim {

namespace {

using Phase = SimEventTapService::KeyPhase;
using Repeat = SimEventTapService::KeyRepeat;

// Auto-repeats of one held key: a key held for minutes at the system's rate.
constexpr number::WholeRange kRepeats{0, 10'000};

const std::map<std::string, MediaKey>& mediaKeys() {
    static const std::map<std::string, MediaKey> keys = {
        {"playPause", MediaKey::playPause}, {"next", MediaKey::next},
        {"previous", MediaKey::previous},   {"fast", MediaKey::fast},
        {"rewind", MediaKey::rewind},
    };
    return keys;
}

const std::map<std::string, std::int32_t>& otherKeys() {
    static const std::map<std::string, std::int32_t> keys = {
        {"volumeUp", SpecialKey::kSoundUp},
        {"volumeDown", SpecialKey::kSoundDown},
        {"brightnessUp", SpecialKey::kBrightnessUp},
        {"brightnessDown", SpecialKey::kBrightnessDown},
        {"mute", SpecialKey::kMute},
    };
    return keys;
}

std::optional<std::string> validateKey(const Json& value) {
    if (value.is_string() && mediaKeys().count(value.get<std::string>()) > 0) {
        return std::nullopt;
    }
    return "a media key is one of playPause, next, previous, fast, rewind";
}

MediaKey keyOf(const Json& value) {
    return mediaKeys().at(value.get<std::string>());
}

// {"repeats": n}: how often a held key repeats.
WordSchema::Field repeatsField() {
    WordSchema::Field field = WordSchema::optional("repeats", WordSchema::Kind::whole);
    field.range = kRepeats;
    return field;
}

// {"outcome": "swallowed"} or "passed": what became of an event.
WordSchema::Field outcomeField() {
    constexpr const char* kOutcome = "\"outcome\" must be \"swallowed\" or \"passed\"";
    WordSchema::Field field = WordSchema::choice("outcome", {"swallowed", "passed"}, kOutcome);
    field.required = true;
    field.missing = kOutcome;
    return field;
}

void inject(ScenarioSession& session, const TapEvent& event) {
    session.mac().eventTaps().inject(event);
    session.settle();
}

}  // namespace

void registerKeyWords(StepRegistry& r) {
    r.addStep({"press", "presses and releases a media key: playPause, next, previous, fast, rewind",
               WordSchema{{WordSchema::custom("press", validateKey)}},
               [](ScenarioSession& session, const Json& s) {
                   MediaKey key = keyOf(s["press"]);
                   inject(session, SimEventTapService::mediaKeyEvent(key, Phase::down));
                   inject(session, SimEventTapService::mediaKeyEvent(key, Phase::up));
               }});
    r.addStep(
        {"hold",
         "holds a media key: down, \"repeats\" auto-repeats (default 3) every \"interval\" "
         "seconds (default 0.1), then up",
         WordSchema{{WordSchema::custom("hold", validateKey), repeatsField(),
                     WordSchema::optional("interval", WordSchema::Kind::seconds)}},
         [](ScenarioSession& session, const Json& s) {
             MediaKey key = keyOf(s["hold"]);
             std::int64_t repeats = s.contains("repeats") ? number::whole(s["repeats"]) : 3;
             double interval = s.contains("interval") ? number::secondsOf(s["interval"]) : 0.1;
             session.checkRoomFor(static_cast<double>(repeats + 1) * interval);
             inject(session, SimEventTapService::mediaKeyEvent(key, Phase::down));
             for (std::int64_t i = 0; i < repeats; ++i) {
                 session.advance(interval);
                 inject(session, SimEventTapService::mediaKeyEvent(key, Phase::down, Repeat::yes));
             }
             session.advance(interval);
             inject(session, SimEventTapService::mediaKeyEvent(key, Phase::up));
         }});
    r.addStep({"pressOther",
               "presses and releases a special key that is not a media key: volumeUp, "
               "volumeDown, mute, brightnessUp, brightnessDown",
               [](const Json& s) -> std::optional<std::string> {
                   if (!s["pressOther"].is_string() ||
                       otherKeys().count(s["pressOther"].get<std::string>()) == 0) {
                       return "one of volumeUp, volumeDown, mute, brightnessUp, brightnessDown";
                   }
                   return check::onlyKeys(s, {"pressOther"});
               },
               [](ScenarioSession& session, const Json& s) {
                   std::int32_t code = otherKeys().at(s["pressOther"].get<std::string>());
                   inject(session, SimEventTapService::specialKeyEvent(code, Phase::down));
                   inject(session, SimEventTapService::specialKeyEvent(code, Phase::up));
               }});
    r.addStep({"disableTap", "the system disables the event tap: \"timeout\" or \"userInput\"",
               [](const Json& s) -> std::optional<std::string> {
                   const Json& v = s["disableTap"];
                   if (!v.is_string() || (v != "timeout" && v != "userInput")) {
                       return "disableTap takes \"timeout\" or \"userInput\"";
                   }
                   return check::onlyKeys(s, {"disableTap"});
               },
               [](ScenarioSession& session, const Json& s) {
                   session.mac().eventTaps().disableTap(
                       s["disableTap"] == "timeout"
                           ? SimEventTapService::DisableReason::byTimeout
                           : SimEventTapService::DisableReason::byUserInput);
               }});

    r.addExpectation(
        {"event",
         "what became of the key events of the last step, such as {\"event\": \"playPause "
         "down\", \"outcome\": \"swallowed\"} (or \"passed\"); every matching event must have "
         "that outcome; option \"count\" (exact number of matching events)",
         WordSchema{{WordSchema::required("event", WordSchema::Kind::text), outcomeField(),
                     WordSchema::count()}},
         [](ScenarioSession& session, const Json& e) {
             std::string event = e["event"].get<std::string>();
             std::string wanted = e["outcome"].get<std::string>();
             std::size_t matching = 0;
             std::vector<std::string> other;
             auto records = session.logs().records();
             for (std::size_t i = session.expectWindow().firstRecord; i < records.size(); ++i) {
                 const auto& record = records[i];
                 if (record.category != "sim") {
                     continue;
                 }
                 for (const char* outcome : {"swallowed", "passed"}) {
                     if (record.message == event + " " + outcome) {
                         if (wanted == outcome) {
                             ++matching;
                         } else {
                             other.push_back(record.message);
                         }
                     }
                 }
             }
             if (!other.empty()) {
                 throw ExpectationFailure("expected every \"" + event + "\" " + wanted +
                                          ", but saw \"" + other.front() + "\"");
             }
             std::optional<std::size_t> count;
             if (e.contains("count")) {
                 count = static_cast<std::size_t>(number::whole(e["count"]));
             }
             if (count ? matching != *count : matching == 0) {
                 throw ExpectationFailure(
                     "expected " + (count ? std::to_string(*count) : std::string("a")) + " \"" +
                     event + "\" " + wanted + ", saw " + std::to_string(matching));
             }
         }});
}

}  // namespace tavlo::sim
