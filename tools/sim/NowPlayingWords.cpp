// Scenario words for the system's now-playing session and the bundled helper
// that reports it: setting and changing the session, how the helper behaves,
// and expectations about the session and the commands it received.

#include <algorithm>

#include "AppReference.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimulatedMac.h"

namespace tavlo::sim {

namespace {

using Session = SimNowPlaying::Session;
using Track = SimNowPlaying::Track;

const std::vector<std::string> kTrackKeys = {"title", "artist", "album", "duration", "artwork"};
const std::vector<std::string> kSessionKeys = {"owner",   "parent",  "title",   "artist",
                                               "album",   "playing", "elapsed", "duration",
                                               "artwork", "upNext"};
// Keys a change may set to null, removing the value.
const std::vector<std::string> kRemovableKeys = {"parent", "album", "elapsed", "duration",
                                                 "artwork"};

// Artwork sides, in pixels.
constexpr number::WholeRange kArtworkSide{1, number::kCount.most};

bool isOneOf(const std::string& key, const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<std::string> validateArtwork(const Json& value) {
    if (!value.is_object() || check::onlyKeys(value, {"width", "height"})) {
        return "artwork is {\"width\": w, \"height\": h}";
    }
    for (const char* key : {"width", "height"}) {
        if (!value.contains(key)) {
            return std::string("artwork needs \"") + key + "\"";
        }
        if (auto error =
                number::checkWhole(value[key], std::string("artwork ") + key, kArtworkSide)) {
            return error;
        }
    }
    return std::nullopt;
}

// Checks the value of one key of a session, a change or a track.
std::optional<std::string> validateField(const std::string& key, const Json& value) {
    if (key == "owner" || key == "parent") {
        return AppReference::validate(value);
    }
    if (key == "title" || key == "artist" || key == "album") {
        return check::isString(value, key.c_str());
    }
    if (key == "playing") {
        return check::isBool(value, "playing");
    }
    if (key == "elapsed" || key == "duration") {
        return number::checkSeconds(value, key);
    }
    if (key == "artwork") {
        return validateArtwork(value);
    }
    return std::nullopt;
}

std::optional<std::string> validateTrack(const Json& value) {
    if (auto error = check::isObject(value, "a track")) {
        return error;
    }
    if (auto error = check::onlyKeys(value, kTrackKeys)) {
        return error;
    }
    if (!value.contains("title")) {
        return "a track needs a \"title\"";
    }
    for (const auto& [key, field] : value.items()) {
        if (auto error = validateField(key, field)) {
            return error;
        }
    }
    return std::nullopt;
}

// A whole session (`partial` false) or a change to one.
std::optional<std::string> validateSession(const Json& value, bool partial) {
    if (auto error = check::isObject(value, "the session")) {
        return error;
    }
    if (auto error = check::onlyKeys(value, kSessionKeys)) {
        return error;
    }
    if (!partial) {
        for (const char* key : {"owner", "title"}) {
            if (!value.contains(key)) {
                return std::string("the session needs \"") + key + "\"";
            }
        }
    }
    for (const auto& [key, field] : value.items()) {
        if (field.is_null() && partial && isOneOf(key, kRemovableKeys)) {
            continue;
        }
        if (key == "upNext") {
            if (!field.is_array()) {
                return "upNext must be a list of tracks";
            }
            for (const auto& track : field) {
                if (auto error = validateTrack(track)) {
                    return "upNext: " + *error;
                }
            }
            continue;
        }
        if (auto error = validateField(key, field)) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<std::string> artworkFrom(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return SimImageDecoder::pngBytes(static_cast<std::uint32_t>(number::whole(value["width"])),
                                     static_cast<std::uint32_t>(number::whole(value["height"])));
}

std::optional<std::string> optionalText(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<double> optionalNumber(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return number::secondsOf(value);
}

// Applies the keys of a checked session or change to `session`.
void applyFields(Session& session, const Json& value) {
    for (const auto& [key, field] : value.items()) {
        if (key == "owner") {
            session.ownerBundleID = AppReference::from(field).bundleID;
        } else if (key == "parent") {
            session.parentBundleID =
                field.is_null() ? std::nullopt : std::optional(AppReference::from(field).bundleID);
        } else if (key == "title") {
            session.title = field.get<std::string>();
        } else if (key == "artist") {
            session.artist = field.get<std::string>();
        } else if (key == "album") {
            session.album = optionalText(field);
        } else if (key == "playing") {
            session.playing = field.get<bool>();
        } else if (key == "elapsed") {
            session.elapsed = optionalNumber(field);
        } else if (key == "duration") {
            session.duration = optionalNumber(field);
        } else if (key == "artwork") {
            session.artwork = artworkFrom(field);
        }
    }
}

// The value under `key`, or null when the object has none.
const Json& member(const Json& object, const char* key) {
    static const Json kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

std::vector<Track> tracksFrom(const Json& list) {
    std::vector<Track> tracks;
    for (const auto& item : list) {
        Track track;
        track.title = member(item, "title").get<std::string>();
        track.artist = optionalText(member(item, "artist")).value_or("");
        track.album = optionalText(member(item, "album"));
        track.duration = optionalNumber(member(item, "duration"));
        track.artwork = artworkFrom(member(item, "artwork"));
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// A new session: playing unless it says otherwise.
void setSession(ScenarioSession& scenario, const Json& value) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    if (value.is_null()) {
        nowPlaying.setSession(std::nullopt);
        return;
    }
    Session session;
    session.playing = true;
    applyFields(session, value);
    if (value.contains("upNext")) {
        nowPlaying.setUpNext(tracksFrom(value["upNext"]));
    }
    nowPlaying.setSession(session);
}

void changeSession(ScenarioSession& scenario, const Json& value) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    if (!nowPlaying.session()) {
        throw ExpectationFailure("changeNowPlaying: there is no now-playing session");
    }
    if (value.contains("upNext")) {
        nowPlaying.setUpNext(tracksFrom(value["upNext"]));
    }
    nowPlaying.changeSession([&](Session& session) { applyFields(session, value); });
}

std::optional<std::string> validateHelper(const Json& value) {
    if (auto error = check::isObject(value, "nowPlayingHelper")) {
        return error;
    }
    if (auto error = check::onlyKeys(value, {"messages", "responsive", "installed"})) {
        return error;
    }
    if (value.contains("messages") && value["messages"] != "diffs" &&
        value["messages"] != "whole") {
        return "messages is \"diffs\" or \"whole\"";
    }
    for (const char* key : {"responsive", "installed"}) {
        if (value.contains(key)) {
            if (auto error = check::isBool(value[key], key)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

void applyHelper(ScenarioSession& scenario, const Json& value) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    if (value.contains("messages")) {
        nowPlaying.setMessageStyle(value["messages"] == "whole"
                                       ? SimNowPlaying::MessageStyle::wholeMessages
                                       : SimNowPlaying::MessageStyle::diffs);
    }
    if (value.contains("responsive")) {
        nowPlaying.setResponsive(value["responsive"].get<bool>());
    }
    if (value.contains("installed")) {
        SimApplicationShell& shell = scenario.mac().shell();
        auto script =
            shell.resourcePath(AdapterNowPlaying::kScriptName, AdapterNowPlaying::kScriptExtension);
        if (script && value["installed"].get<bool>()) {
            shell.addFile(*script);
        } else if (script) {
            shell.removeFile(*script);
        }
    }
}

// The session as the expectation's keys describe it.
Json describe(const Session& session) {
    Json out{{"owner", session.ownerBundleID},
             {"title", session.title},
             {"artist", session.artist},
             {"playing", session.playing},
             {"artwork", session.artwork.has_value()}};
    out["parent"] = session.parentBundleID ? Json(*session.parentBundleID) : Json(nullptr);
    out["album"] = session.album ? Json(*session.album) : Json(nullptr);
    out["elapsed"] = session.elapsed ? Json(*session.elapsed) : Json(nullptr);
    out["duration"] = session.duration ? Json(*session.duration) : Json(nullptr);
    return out;
}

void expectSession(ScenarioSession& scenario, const Json& expected) {
    auto session = scenario.mac().nowPlaying().session();
    if (expected.is_null()) {
        if (session) {
            throw ExpectationFailure("the now-playing session is " + describe(*session).dump());
        }
        return;
    }
    if (!session) {
        throw ExpectationFailure("there is no now-playing session");
    }
    Json actual = describe(*session);
    for (const auto& [key, value] : expected.items()) {
        Json wanted = value;
        if (key == "owner" || key == "parent") {
            wanted = value.is_null() ? Json(nullptr) : Json(AppReference::from(value).bundleID);
        }
        if (actual[key] != wanted) {
            throw ExpectationFailure("the now-playing session's " + key + " is " +
                                     actual[key].dump() + ", not " + wanted.dump());
        }
    }
}

}  // namespace

void registerNowPlayingWords(StepRegistry& r) {
    const std::string sessionHelp =
        "{\"owner\": app, \"parent\": app, \"title\", \"artist\", \"album\", \"playing\" (default "
        "true), \"elapsed\", \"duration\", \"artwork\": {\"width\", \"height\"}, \"upNext\": "
        "[tracks]}";
    r.addWorldKey({"nowPlaying", "the system's now-playing session: " + sessionHelp,
                   [](const Json& v) { return validateSession(v, false); }, setSession});
    r.addWorldKey({"nowPlayingHelper",
                   "how the bundled now-playing helper behaves: {\"messages\": \"diffs\" | "
                   "\"whole\", \"responsive\": bool, \"installed\": bool}",
                   validateHelper, applyHelper});

    r.addStep(
        {"setNowPlaying", "replaces the now-playing session; null ends it",
         [](const Json& s) -> std::optional<std::string> {
             if (!s["setNowPlaying"].is_null()) {
                 if (auto error = validateSession(s["setNowPlaying"], false)) {
                     return error;
                 }
             }
             return check::onlyKeys(s, {"setNowPlaying"});
         },
         [](ScenarioSession& session, const Json& s) { setSession(session, s["setNowPlaying"]); }});
    r.addStep({"changeNowPlaying",
               "changes the given keys of the now-playing session; null removes parent, album, "
               "elapsed, duration or artwork",
               [](const Json& s) -> std::optional<std::string> {
                   if (auto error = validateSession(s["changeNowPlaying"], true)) {
                       return error;
                   }
                   return check::onlyKeys(s, {"changeNowPlaying"});
               },
               [](ScenarioSession& session, const Json& s) {
                   changeSession(session, s["changeNowPlaying"]);
               }});
    r.addStep({"nowPlayingHelper", "changes how the bundled now-playing helper behaves",
               WordSchema{{WordSchema::custom("nowPlayingHelper", validateHelper)}},
               [](ScenarioSession& session, const Json& s) {
                   applyHelper(session, s["nowPlayingHelper"]);
               }});

    r.addExpectation(
        {"nowPlaying",
         "the now-playing session has these values (\"artwork\": whether it has one); null: "
         "there is none",
         [](const Json& e) -> std::optional<std::string> {
             const Json& v = e["nowPlaying"];
             if (!v.is_null()) {
                 if (auto error = check::isObject(v, "nowPlaying")) {
                     return error;
                 }
                 if (auto error =
                         check::onlyKeys(v, {"owner", "parent", "title", "artist", "album",
                                             "playing", "elapsed", "duration", "artwork"})) {
                     return error;
                 }
                 for (const char* key : {"owner", "parent"}) {
                     if (v.contains(key) && !v[key].is_null()) {
                         if (auto error = AppReference::validate(v[key])) {
                             return error;
                         }
                     }
                 }
             }
             return check::onlyKeys(e, {"nowPlaying"});
         },
         [](ScenarioSession& session, const Json& e) { expectSession(session, e["nowPlaying"]); }});
    r.addExpectation(
        {"nowPlayingCommands", "the command numbers the session received so far, in order",
         [](const Json& e) -> std::optional<std::string> {
             const Json& v = e["nowPlayingCommands"];
             bool numbers = v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& n) {
                                return !number::checkWhole(n, "a command number", number::kInt32);
                            });
             if (!numbers) {
                 return "nowPlayingCommands must be a list of whole numbers";
             }
             return check::onlyKeys(e, {"nowPlayingCommands"});
         },
         [](ScenarioSession& session, const Json& e) {
             std::vector<int> received = session.mac().nowPlaying().receivedCommands();
             if (Json(received) != e["nowPlayingCommands"]) {
                 throw ExpectationFailure("the now-playing session received " +
                                          Json(received).dump());
             }
         }});
}

}  // namespace tavlo::sim
