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

std::optional<std::string> validateAudioOptions(const Json& options) {
    if (options.contains("for")) {
        if (auto error = AppReference::validate(options["for"])) {
            return "for: " + *error;
        }
    }
    if (options.contains("playing")) {
        return check::isBool(options["playing"], "playing");
    }
    return std::nullopt;
}

// Adds the application's process object unless it has one, then sets whether
// it produces sound.
void applyAudio(ScenarioSession& session, const Json& app, const Json& options) {
    SimAudioProcesses& audio = session.mac().audioProcesses();
    AppReference ref = AppReference::from(app);
    bool playing = options.value("playing", true);
    std::optional<AudioObjectID> object = audio.processWith(ref.bundleID);
    if (!object) {
        SimAudioProcesses::Process process;
        auto running = session.mac().workspace().runningApplications(ref.bundleID);
        process.pid =
            running.empty() ? session.state<AudioPids>().next++ : running.front().processIdentifier;
        process.bundleID = ref.bundleID;
        if (options.contains("for")) {
            process.responsibleBundleID = AppReference::from(options["for"]).bundleID;
        }
        object = audio.addProcess(process);
    }
    audio.setRunningOutput(*object, playing);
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
                   [](const Json& v) -> std::optional<std::string> {
                       if (!v.is_array()) {
                           return "audio takes a list of processes";
                       }
                       for (const Json& process : v) {
                           std::optional<std::string> error =
                               check::isObject(process, "an audio process");
                           if (!error) {
                               error = AppReference::validate(process.value("app", Json()));
                           }
                           if (!error) {
                               error = check::onlyKeys(process, {"app", "for", "playing"});
                           }
                           if (!error) {
                               error = validateAudioOptions(process);
                           }
                           if (error) {
                               return "audio: " + *error;
                           }
                       }
                       return std::nullopt;
                   },
                   [](ScenarioSession& session, const Json& v) {
                       for (const Json& process : v) {
                           applyAudio(session, process["app"], process);
                       }
                   }});
    r.addStep(
        {"audio",
         "an application's process starts or stops producing sound: {\"audio\": app, "
         "\"playing\": false}; option \"for\" (its responsible application, when new)",
         [](const Json& s) -> std::optional<std::string> {
             if (auto error = AppReference::validate(s["audio"])) {
                 return error;
             }
             if (auto error = check::onlyKeys(s, {"audio", "for", "playing"})) {
                 return error;
             }
             return validateAudioOptions(s);
         },
         [](ScenarioSession& session, const Json& s) { applyAudio(session, s["audio"], s); }});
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
         [](const Json& e) -> std::optional<std::string> {
             if (!e["audioActive"].is_array()) {
                 return "audioActive takes a list of applications";
             }
             for (const Json& app : e["audioActive"]) {
                 if (auto error = AppReference::validate(app)) {
                     return error;
                 }
             }
             return check::onlyKeys(e, {"audioActive"});
         },
         [](ScenarioSession& session, const Json& e) {
             std::set<std::string> expected;
             for (const Json& app : e["audioActive"]) {
                 expected.insert(AppReference::from(app).bundleID);
             }
             const std::set<std::string>& actual =
                 panelOf(session).audioActivity().activeBundleIDs().get();
             if (actual != expected) {
                 throw ExpectationFailure("the audio-active set is " + Json(actual).dump() +
                                          ", not " + Json(expected).dump());
             }
         }});
}

}  // namespace tavlo::sim
