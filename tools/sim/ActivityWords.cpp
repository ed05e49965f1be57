// Scenario words for activity and discovery: which processes of the audio
// system produce sound, the system version, and the applications' last-used
// dates in the metadata index; an expectation on the panel's audio-active set.

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "AppReference.h"
#include "ApplicationUnderTest.h"
#include "PerApplicationSetting.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "WordValues.h"
#include "activity/AudioActivity.h"
#include "activity/PlayerDetection.h"
#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimMetadataIndex.h"
#include "backends/sim/SimOperatingSystem.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "ui/panel/PanelController.h"

namespace tavlo::sim {

namespace {

// Process identifiers of audio processes that are not running applications.
struct AudioPids {
    std::int32_t next = 7001;
};

// An audio process: its application (under `key`), then the options.
WordSchema audioProcess(const std::string& key) {
    return WordSchema{
        {WordSchema::own(WordSchema::required(key, WordSchema::Kind::app)),
         WordSchema::labelled(WordSchema::optional("for", WordSchema::Kind::app), "for"),
         WordSchema::optional("playing", WordSchema::Kind::flag)},
        WordSchema::UnknownKeys::checkedAfterOwn};
}

// The world's processes: a list of {"app", "for", "playing"}.
const WordSchema::Field& audioWorld() {
    static const WordSchema::Field field = WordSchema::prefixed(
        WordSchema::listOf("audio",
                           WordSchema::labelled(WordSchema::object("process", audioProcess("app")),
                                                "an audio process"),
                           "audio takes a list of processes"),
        "audio: ");
    return field;
}

const WordSchema& audioStep() {
    static const WordSchema schema = audioProcess("audio");
    return schema;
}

// Adds the process object of the application under `key` unless it has one,
// then sets whether it produces sound.
void applyAudio(ScenarioSession& session, const WordValues& options, const std::string& key) {
    SimAudioProcesses& audio = session.mac().audioProcesses();
    std::string bundleID = *options.bundleID(key);
    bool playing = options.flag("playing", true);
    std::optional<AudioObjectID> object = audio.processWith(bundleID);
    if (!object) {
        SimAudioProcesses::Process process;
        auto running = session.mac().workspace().runningApplications(bundleID);
        process.pid =
            running.empty() ? session.state<AudioPids>().next++ : running.front().processIdentifier;
        process.bundleID = bundleID;
        process.responsibleBundleID = options.bundleID("for");
        object = audio.addProcess(process);
    }
    audio.setRunningOutput(*object, playing);
}

const WordSchema& audioActiveExpectation() {
    static const WordSchema schema{{WordSchema::listOf(
        "audioActive", WordSchema::required("application", WordSchema::Kind::app),
        "audioActive takes a list of applications")}};
    return schema;
}

// "14", "14.4" or "14.4.1", anything after them ignored; none for a text
// that does not start with a number, or a part that is negative or does not
// fit in an int.
std::optional<OperatingSystemVersion> parseVersion(std::string_view text) {
    OperatingSystemVersion version;
    int* parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.') {
                break;
            }
            ++at;
        }
        auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error == std::errc::result_out_of_range || (error != std::errc() && i == 0)) {
            return std::nullopt;
        }
        if (error != std::errc()) {
            break;
        }
        if (*parts[i] < 0) {
            return std::nullopt;
        }
        at = next;
    }
    return version;
}

std::optional<std::string> validateVersion(const Json& v) {
    if (!v.is_string()) {
        return "systemVersion takes a text such as \"14.4\"";
    }
    if (!parseVersion(v.get<std::string>())) {
        return "systemVersion takes a text such as \"14.4\"";
    }
    return std::nullopt;
}

OperatingSystemVersion versionOf(const Json& v) {
    return parseVersion(v.get<std::string>()).value_or(OperatingSystemVersion{});
}

void applyLastUsed(ScenarioSession& session, const std::string& bundleID,
                   const WordValues& options) {
    SimulatedMac& mac = session.mac();
    std::optional<std::string> path = mac.workspace().urlForApplication(bundleID);
    if (!path) {
        throw ExpectationFailure(bundleID + " is not installed");
    }
    std::optional<MetadataValue> value;
    if (auto ago = options.duration("secondsAgo")) {
        value = session.runtime().clock().wallNow() -
                std::chrono::duration_cast<std::chrono::system_clock::duration>(*ago);
    } else if (auto text = options.text("notADate")) {
        value = *text;
    }
    mac.metadata().setValue(*path, std::string(PlayerDetection::kLastUsedDateAttribute), value);
}

}  // namespace

void registerActivityWords(StepRegistry& r) {
    r.addWorldKey({"audio",
                   "processes of the audio system: [{\"app\": app, \"for\": responsible app, "
                   "\"playing\": true}]; \"for\" names the application a helper works for",
                   [](const Json& v) { return WordSchema::checkValue(audioWorld(), v); },
                   [](ScenarioSession& session, const Json& v) {
                       const Json world{{"audio", v}};
                       const WordSchema schema{{audioWorld()}};
                       for (const WordValues& process :
                            WordValues(schema, world).objects("audio")) {
                           applyAudio(session, process, "app");
                       }
                   }});
    r.addStep({"audio",
               "an application's process starts or stops producing sound: {\"audio\": app, "
               "\"playing\": false}; option \"for\" (its responsible application, when new)",
               audioStep(), [](ScenarioSession& session, const Json& s) {
                   applyAudio(session, WordValues(audioStep(), s), "audio");
               }});
    r.addWorldKey({"systemVersion",
                   "the system's version, \"15.0\" unless set; audio activity needs \"14.4\"",
                   validateVersion, [](ScenarioSession& session, const Json& v) {
                       session.mac().operatingSystem().setVersion(versionOf(v));
                   }});
    addPerApplicationSetting(
        r, {"lastUsed",
            "last-used dates of installed applications: {app: seconds ago} or {app: "
            "{\"notADate\": text}}",
            "lastUsed",
            "sets an installed application's last-used date: {\"lastUsed\": app, "
            "\"secondsAgo\": 60}; \"notADate\": text stores something else; neither removes it",
            {WordSchema::optional("secondsAgo", WordSchema::Kind::seconds),
             WordSchema::optional("notADate", WordSchema::Kind::text)},
            applyLastUsed,
            "secondsAgo"});
    r.addExpectation(
        {"audioActive",
         "the applications the panel shows as producing sound: {\"audioActive\": [app, ...]}",
         audioActiveExpectation(), [](ScenarioSession& session, const Json& e) {
             std::vector<std::string> listed =
                 WordValues(audioActiveExpectation(), e).bundleIDs("audioActive");
             std::set<std::string> expected(listed.begin(), listed.end());
             const std::set<std::string>& actual =
                 panelOf(session).audioActivity().activeBundleIDs().get();
             if (actual != expected) {
                 throw ExpectationFailure("the audio-active set is " + Json(actual).dump() +
                                          ", not " + Json(expected).dump());
             }
         }});
}

}  // namespace tavlo::sim
