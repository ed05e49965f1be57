// Scenario words for what the now-playing card is made from, beyond the
// helper's session: the system's private now-playing framework, the tracks
// that Spotify and Music report over Apple Events, window titles read through
// Accessibility, the network (the search service and cover pictures), and
// the state the card shows.

#include <map>

#include "AppReference.h"
#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "ScenarioSession.h"
#include "SongSearchService.h"
#include "StepRegistry.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimHttpResponder.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimMediaRemote.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Base64.h"
#include "nowplaying/NowPlaying.h"
#include "ui/panel/PanelController.h"

namespace tavlo::sim {

namespace {

// The kinds of value a key of these words takes.
enum class ValueKind { app, text, flag, seconds, picture, pictures, texts, number, status, object };

using Schema = std::map<std::string, ValueKind>;

constexpr number::WholeRange kSide{1, 4096};
constexpr number::WholeRange kStatus{100, 599};
// 'kPSP' and 'kPSp': playing and paused.
constexpr std::int64_t kPlaying = 0x6B505350;
constexpr std::int64_t kPaused = 0x6B505370;

std::optional<std::string> checkPicture(const Json& value, const std::string& key) {
    if (!value.is_object() || check::onlyKeys(value, {"width", "height"}) ||
        !value.contains("width") || !value.contains("height")) {
        return key + " is {\"width\": w, \"height\": h}";
    }
    for (const char* side : {"width", "height"}) {
        if (auto error = number::checkWhole(value[side], key + " " + side, kSide)) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkKind(ValueKind kind, const Json& value, const std::string& key) {
    switch (kind) {
        case ValueKind::app:
            return AppReference::validate(value);
        case ValueKind::text:
            return check::isString(value, key.c_str());
        case ValueKind::flag:
            return check::isBool(value, key.c_str());
        case ValueKind::seconds:
            return number::checkSeconds(value, key);
        case ValueKind::picture:
            return checkPicture(value, key);
        case ValueKind::pictures:
            if (!value.is_array()) {
                return key + " is a list of pictures";
            }
            for (const auto& item : value) {
                if (auto error = checkPicture(item, key)) {
                    return error;
                }
            }
            return std::nullopt;
        case ValueKind::texts:
            return check::isStringList(value, key.c_str());
        case ValueKind::number:
            return value.is_number() ? std::nullopt : std::optional(key + " must be a number");
        case ValueKind::status:
            return number::checkWhole(value, key, kStatus);
        case ValueKind::object:
            return check::isObject(value, key.c_str());
    }
    return std::nullopt;
}

// Checks an object against a schema; keys in `nullable` may also be null.
std::optional<std::string> checkObject(const Json& value, const char* what, const Schema& schema,
                                       const std::vector<std::string>& nullable = {}) {
    if (auto error = check::isObject(value, what)) {
        return error;
    }
    std::vector<std::string> keys;
    for (const auto& [key, kind] : schema) {
        keys.push_back(key);
    }
    if (auto error = check::onlyKeys(value, keys)) {
        return error;
    }
    for (const auto& [key, field] : value.items()) {
        if (field.is_null() && std::find(nullable.begin(), nullable.end(), key) != nullable.end()) {
            continue;
        }
        if (auto error = checkKind(schema.at(key), field, key)) {
            return error;
        }
    }
    return std::nullopt;
}

// A step whose one key holds an object of `schema`, some keys required.
StepRegistry::Word objectStep(std::string name, std::string summary, Schema schema,
                              std::vector<std::string> required, std::vector<std::string> nullable,
                              StepRegistry::Apply apply) {
    auto validate = [name, schema, required,
                     nullable](const Json& s) -> std::optional<std::string> {
        const Json& value = s[name];
        if (auto error = checkObject(value, name.c_str(), schema, nullable)) {
            return error;
        }
        for (const auto& key : required) {
            if (!value.contains(key)) {
                return name + " needs \"" + key + "\"";
            }
        }
        return check::onlyKeys(s, {name});
    };
    auto act = [name, apply = std::move(apply)](ScenarioSession& session, const Json& s) {
        apply(session, s[name]);
    };
    return {std::move(name), std::move(summary), std::move(validate), std::move(act)};
}

std::string pictureOf(const Json& value) {
    return SimImageDecoder::pngBytes(static_cast<std::uint32_t>(number::whole(value["width"])),
                                     static_cast<std::uint32_t>(number::whole(value["height"])));
}

std::int32_t pidOf(ScenarioSession& session, const Json& app) {
    std::string bundleID = AppReference::from(app).bundleID;
    auto running = session.mac().workspace().runningApplications(bundleID);
    if (running.empty()) {
        throw ExpectationFailure(bundleID + " is not running");
    }
    return running.front().processIdentifier;
}

// ---- The private now-playing framework ---------------------------------------

const Schema kMediaRemote = {{"present", ValueKind::flag},    {"missing", ValueKind::texts},
                             {"title", ValueKind::text},      {"artist", ValueKind::text},
                             {"artwork", ValueKind::picture}, {"rate", ValueKind::number},
                             {"owner", ValueKind::app},       {"playing", ValueKind::flag},
                             {"record", ValueKind::flag},     {"delay", ValueKind::seconds}};

void applyMediaRemote(ScenarioSession& session, const Json& v) {
    SimMediaRemote& framework = session.mac().mediaRemote();
    if (v.contains("present")) {
        framework.setPresent(v["present"].get<bool>());
    }
    for (const auto& name : v.value("missing", Json::array())) {
        framework.removeSymbol(name.get<std::string>());
    }
    if (v.contains("delay")) {
        framework.setAnswerDelay(number::durationOf(v["delay"]));
    }
    if (v.contains("owner")) {
        framework.setOwnerPID(v["owner"].is_null() ? 0 : pidOf(session, v["owner"]));
    }
    if (v.contains("playing")) {
        framework.setIsPlaying(v["playing"].get<bool>());
    }
    if (v.value("record", true) == false) {
        framework.setInfo(std::nullopt);
    } else if (v.contains("title")) {
        std::optional<std::string> artist;
        std::optional<std::string> artwork;
        std::optional<double> rate;
        if (v.contains("artist")) {
            artist = v["artist"].get<std::string>();
        }
        if (v.contains("artwork") && !v["artwork"].is_null()) {
            artwork = pictureOf(v["artwork"]);
        }
        if (v.contains("rate") && !v["rate"].is_null()) {
            rate = v["rate"].get<double>();
        }
        framework.setInfo(
            SimMediaRemote::record(v["title"].get<std::string>(), artist, artwork, rate));
    }
}

// ---- Scriptable players and window titles -----------------------------------

const Schema kPlayerTrack = {{"app", ValueKind::app},           {"name", ValueKind::text},
                             {"artist", ValueKind::text},       {"artworkUrl", ValueKind::text},
                             {"artworks", ValueKind::pictures}, {"playing", ValueKind::flag},
                             {"none", ValueKind::flag}};

void applyPlayerTrack(ScenarioSession& session, const Json& v) {
    std::string bundleID = AppReference::from(v["app"]).bundleID;
    SimScriptingBridge& bridge = session.mac().scriptingBridge();
    bridge.setProperty(bundleID, "playerState", v.value("playing", true) ? kPlaying : kPaused);
    if (v.value("none", false)) {
        bridge.refuse(bundleID, "currentTrack");
        return;
    }
    Json track = Json::object();
    for (const char* key : {"name", "artist", "artworkUrl"}) {
        if (v.contains(key)) {
            track[key] = v[key];
        }
    }
    if (v.contains("artworks")) {
        track["artworks"] = Json::array();
        for (const auto& picture : v["artworks"]) {
            track["artworks"].push_back({{"data", encodeBase64(pictureOf(picture))}});
        }
    }
    bridge.setProperty(bundleID, "currentTrack", track);
}

void applyWindowTitles(ScenarioSession& session, const Json& v) {
    std::optional<std::vector<std::string>> titles;
    if (!v["titles"].is_null()) {
        titles = v["titles"].get<std::vector<std::string>>();
    }
    session.mac().accessibility().setWindowTitles(pidOf(session, v["app"]), titles);
}

// ---- The network -----------------------------------------------------------------

const Schema kRoute = {{"url", ValueKind::text},        {"status", ValueKind::status},
                       {"text", ValueKind::text},       {"json", ValueKind::object},
                       {"picture", ValueKind::picture}, {"error", ValueKind::text},
                       {"silent", ValueKind::flag},     {"delay", ValueKind::seconds}};

void applyRoute(ScenarioSession& session, const Json& v) {
    SimHttpResponder::Response response;
    response.status = v.contains("status") ? static_cast<int>(number::whole(v["status"])) : 200;
    if (v.contains("text")) {
        response.body = v["text"].get<std::string>();
    } else if (v.contains("json")) {
        response.body = v["json"].dump();
    } else if (v.contains("picture")) {
        response.body = pictureOf(v["picture"]);
    }
    if (v.contains("error")) {
        response.error = v["error"].get<std::string>();
    }
    response.answers = !v.value("silent", false);
    if (v.contains("delay")) {
        response.delay = number::durationOf(v["delay"]);
    }
    session.mac().http().route(v["url"].get<std::string>(), response);
}

const Schema kSearchResult = {{"track", ValueKind::text},
                              {"artist", ValueKind::text},
                              {"cover", ValueKind::text},
                              {"picture", ValueKind::picture}};

std::optional<std::string> validateSearch(const Json& s) {
    const Json& results = s["searchService"];
    if (!results.is_array()) {
        return "searchService is a list of results";
    }
    for (const auto& result : results) {
        if (auto error = checkObject(result, "a search result", kSearchResult)) {
            return error;
        }
        for (const char* key : {"track", "artist", "cover"}) {
            if (!result.contains(key)) {
                return std::string("a search result needs \"") + key + "\"";
            }
        }
    }
    return check::onlyKeys(s, {"searchService"});
}

// Every search answers with the results; each cover serves its picture at
// the large size the lookup asks for.
void applySearch(ScenarioSession& session, const Json& results) {
    std::vector<SongSearchResult> songs;
    for (const auto& result : results) {
        songs.push_back({result["track"].get<std::string>(), result["artist"].get<std::string>(),
                         result["cover"].get<std::string>(),
                         result.contains("picture") ? pictureOf(result["picture"])
                                                    : SimImageDecoder::pngBytes(300, 300)});
    }
    serveSongSearch(session.mac().http(), songs);
}

// ---- The card's state --------------------------------------------------------------

// The running application's card (its panel's aggregator).
const NowPlayingState& cardOf(ScenarioSession& session) {
    return panelOf(session).nowPlaying().currentState();
}

std::string kindName(NowPlayingState::Kind kind) {
    switch (kind) {
        case NowPlayingState::Kind::track:
            return "track";
        case NowPlayingState::Kind::runningNoInfo:
            return "runningNoInfo";
        case NowPlayingState::Kind::idle:
            break;
    }
    return "idle";
}

Json describe(const NowPlayingState& state) {
    Json out{{"case", kindName(state.kind())}};
    if (state.isTrack()) {
        out["title"] = state.title();
        out["artist"] = state.artist();
        out["playing"] = state.isPlaying();
        out["artwork"] = state.artwork() ? Json{{"width", state.artwork()->width},
                                                {"height", state.artwork()->height}}
                                         : Json(false);
    } else if (state.isRunningNoInfo()) {
        out["player"] = state.playerName();
    }
    return out;
}

const Schema kState = {{"case", ValueKind::text},   {"title", ValueKind::text},
                       {"artist", ValueKind::text}, {"playing", ValueKind::flag},
                       {"player", ValueKind::text}, {"artwork", ValueKind::flag}};

void expectState(ScenarioSession& session, const Json& expected) {
    Json actual = describe(cardOf(session));
    for (const auto& [key, wanted] : expected.items()) {
        Json have = actual.contains(key) ? actual[key] : Json(nullptr);
        if (key == "artwork" && have.is_object()) {
            have = true;
        }
        if (have != wanted) {
            throw ExpectationFailure("the now-playing card is " + actual.dump());
        }
    }
}

}  // namespace

void registerNowPlayingSourceWords(StepRegistry& r) {
    r.addStep(objectStep("mediaRemote",
                         "the system's private now-playing framework: \"present\", \"missing\": "
                         "[symbol names], the record (\"title\", \"artist\", \"artwork\": "
                         "{width, height}, \"rate\"; \"record\": false for none), \"owner\": app "
                         "or null, \"playing\", \"delay\" of every answer",
                         kMediaRemote, {}, {"owner", "artwork", "rate"}, applyMediaRemote));
    r.addStep(objectStep("playerTrack",
                         "what Spotify or Music reports over Apple Events: \"app\", \"name\", "
                         "\"artist\", \"artworkUrl\" (Spotify), \"artworks\": [pictures] (Music), "
                         "\"playing\" (default true); \"none\": no current track",
                         kPlayerTrack, {"app"}, {}, applyPlayerTrack));
    r.addStep(objectStep("windowTitles",
                         "the titles of a running application's windows, as Accessibility reads "
                         "them: {\"app\", \"titles\": [..] or null (unreadable)}",
                         {{"app", ValueKind::app}, {"titles", ValueKind::texts}}, {"app", "titles"},
                         {"titles"}, applyWindowTitles));
    r.addStep(objectStep("httpRoute",
                         "how the network answers an address (a trailing * matches every "
                         "address it begins): \"status\" (200) with \"text\", \"json\" or a "
                         "\"picture\"; or an \"error\"; or \"silent\"; after \"delay\"",
                         kRoute, {"url"}, {}, applyRoute));
    r.addStep({"searchService",
               "what the song search answers to every search: [{\"track\", \"artist\", \"cover\" "
               "(an address with 100x100), \"picture\" (300 x 300 unless given)}]; each cover "
               "serves its picture at 300x300",
               validateSearch, [](ScenarioSession& session, const Json& s) {
                   applySearch(session, s["searchService"]);
               }});
    r.addStep(flagStep("showNowPlaying", "prints the now-playing card's state",
                       [](ScenarioSession& session) {
                           session.print("> now playing: " + describe(cardOf(session)).dump());
                       }));
    r.addExpectation(
        {"nowPlayingCard",
         "the now-playing card's state: \"case\" (\"track\", \"runningNoInfo\", \"idle\"), "
         "\"title\", \"artist\", \"playing\", \"artwork\" (whether it has one), \"player\"",
         [](const Json& e) -> std::optional<std::string> {
             if (auto error = checkObject(e["nowPlayingCard"], "nowPlayingCard", kState)) {
                 return error;
             }
             return check::onlyKeys(e, {"nowPlayingCard"});
         },
         [](ScenarioSession& session, const Json& e) {
             expectState(session, e["nowPlayingCard"]);
         }});
}

}  // namespace tavlo::sim
