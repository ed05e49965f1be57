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
#include "WordValues.h"
#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimulatedMac.h"

namespace tavlo::sim {

namespace {

using Session = SimNowPlaying::Session;
using Track = SimNowPlaying::Track;

using Kind = WordSchema::Kind;

// Artwork sides, in pixels.
constexpr number::WholeRange kArtworkSide{1, number::kCount.most};

// {"width": w, "height": h}.
const WordSchema& artworkSize() {
    static const WordSchema schema = [] {
        std::vector<WordSchema::Field> sides;
        for (const char* side : {"width", "height"}) {
            WordSchema::Field field = WordSchema::labelled(WordSchema::optional(side, Kind::whole),
                                                           std::string("artwork ") + side);
            field.range = kArtworkSide;
            sides.push_back(
                WordSchema::missingAs(field, std::string("artwork needs \"") + side + "\""));
        }
        return WordSchema(sides);
    }();
    return schema;
}

WordSchema::Field artworkField() {
    return WordSchema::custom("artwork", [](const Json& value) -> std::optional<std::string> {
        if (!value.is_object() || check::onlyKeys(value, {"width", "height"})) {
            return "artwork is {\"width\": w, \"height\": h}";
        }
        return artworkSize()(value);
    });
}

// The keys of a track and a session, in the order their values are checked.
const WordSchema& trackSchema() {
    static const WordSchema schema{
        {WordSchema::optional("album", Kind::text), WordSchema::optional("artist", Kind::text),
         artworkField(), WordSchema::optional("duration", Kind::seconds),
         WordSchema::missingAs(WordSchema::optional("title", Kind::text),
                               "a track needs a \"title\"")},
        WordSchema::UnknownKeys::checkedFirst,
        WordSchema::MissingKeys::checkedFirst};
    return schema;
}

// A whole session (`change` false) or a change to one, whose null removes
// parent, album, elapsed, duration or artwork.
WordSchema sessionSchema(bool change) {
    auto removable = [change](WordSchema::Field field) {
        return change ? WordSchema::nullable(std::move(field)) : field;
    };
    auto needed = [change](WordSchema::Field field) {
        return change ? field
                      : WordSchema::missingAs(field, "the session needs \"" + field.name + "\"");
    };
    return WordSchema{
        {removable(WordSchema::optional("album", Kind::text)),
         WordSchema::optional("artist", Kind::text), removable(artworkField()),
         removable(WordSchema::optional("duration", Kind::seconds)),
         removable(WordSchema::optional("elapsed", Kind::seconds)),
         needed(WordSchema::optional("owner", Kind::app)),
         removable(WordSchema::optional("parent", Kind::app)),
         WordSchema::optional("playing", Kind::flag),
         needed(WordSchema::optional("title", Kind::text)),
         WordSchema::prefixed(
             WordSchema::listOf(
                 "upNext",
                 WordSchema::labelled(WordSchema::object("track", trackSchema()), "a track"),
                 "upNext must be a list of tracks"),
             "upNext: ")},
        WordSchema::UnknownKeys::checkedFirst,
        WordSchema::MissingKeys::checkedFirst};
}

// A session under `key`: a whole one, or a change.
WordSchema::Field sessionField(const std::string& key, bool change) {
    return WordSchema::labelled(WordSchema::object(key, sessionSchema(change), true),
                                "the session");
}

const WordSchema& worldSession() {
    static const WordSchema schema{{sessionField("nowPlaying", false)}};
    return schema;
}

const WordSchema& setSessionStep() {
    static const WordSchema schema{{WordSchema::nullable(sessionField("setNowPlaying", false))}};
    return schema;
}

const WordSchema& changeSessionStep() {
    static const WordSchema schema{{sessionField("changeNowPlaying", true)}};
    return schema;
}

std::optional<std::string> artworkFrom(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    WordValues size(artworkSize(), value);
    return SimImageDecoder::pngBytes(static_cast<std::uint32_t>(*size.whole("width")),
                                     static_cast<std::uint32_t>(*size.whole("height")));
}

// Applies the keys given of a checked session or change to `session`.
void applyFields(Session& session, const WordValues& values) {
    if (values.given("owner")) {
        session.ownerBundleID = *values.bundleID("owner");
    }
    if (values.given("parent")) {
        session.parentBundleID = values.bundleID("parent");
    }
    if (values.given("title")) {
        session.title = *values.text("title");
    }
    if (values.given("artist")) {
        session.artist = *values.text("artist");
    }
    if (values.given("album")) {
        session.album = values.text("album");
    }
    if (values.given("playing")) {
        session.playing = *values.flag("playing");
    }
    if (values.given("elapsed")) {
        session.elapsed = values.seconds("elapsed");
    }
    if (values.given("duration")) {
        session.duration = values.seconds("duration");
    }
    if (values.given("artwork")) {
        session.artwork = artworkFrom(values.value("artwork"));
    }
}

std::vector<Track> tracksFrom(const std::vector<WordValues>& list) {
    std::vector<Track> tracks;
    for (const WordValues& item : list) {
        Track track;
        track.title = *item.text("title");
        track.artist = item.text("artist", "");
        track.album = item.text("album");
        track.duration = item.seconds("duration");
        track.artwork = artworkFrom(item.value("artwork"));
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// A new session: playing unless it says otherwise; none for null.
void setSession(ScenarioSession& scenario, const WordValues& values, const std::string& key) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    std::optional<WordValues> value = values.object(key);
    if (!value) {
        nowPlaying.setSession(std::nullopt);
        return;
    }
    Session session;
    session.playing = true;
    applyFields(session, *value);
    if (value->given("upNext")) {
        nowPlaying.setUpNext(tracksFrom(value->objects("upNext")));
    }
    nowPlaying.setSession(session);
}

void changeSession(ScenarioSession& scenario, const WordValues& change) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    if (!nowPlaying.session()) {
        throw ExpectationFailure("changeNowPlaying: there is no now-playing session");
    }
    if (change.given("upNext")) {
        nowPlaying.setUpNext(tracksFrom(change.objects("upNext")));
    }
    nowPlaying.changeSession([&](Session& session) { applyFields(session, change); });
}

const WordSchema::Field& helperField() {
    static const WordSchema::Field field =
        WordSchema::object("nowPlayingHelper",
                           WordSchema{{WordSchema::choice("messages", {"diffs", "whole"},
                                                          "messages is \"diffs\" or \"whole\""),
                                       WordSchema::optional("responsive", Kind::flag),
                                       WordSchema::optional("installed", Kind::flag)},
                                      WordSchema::UnknownKeys::checkedFirst},
                           true);
    return field;
}

void applyHelper(ScenarioSession& scenario, const Json& value) {
    SimNowPlaying& nowPlaying = scenario.mac().nowPlaying();
    WordValues helper(*helperField().schema, value);
    if (auto messages = helper.text("messages")) {
        nowPlaying.setMessageStyle(*messages == "whole" ? SimNowPlaying::MessageStyle::wholeMessages
                                                        : SimNowPlaying::MessageStyle::diffs);
    }
    if (auto responsive = helper.flag("responsive")) {
        nowPlaying.setResponsive(*responsive);
    }
    if (auto installed = helper.flag("installed")) {
        SimApplicationShell& shell = scenario.mac().shell();
        auto script =
            shell.resourcePath(AdapterNowPlaying::kScriptName, AdapterNowPlaying::kScriptExtension);
        if (script && *installed) {
            shell.addFile(*script);
        } else if (script) {
            shell.removeFile(*script);
        }
    }
}

// The session's keys an expectation may name; any value, applications checked.
const WordSchema& sessionExpectation() {
    static const WordSchema schema = [] {
        return WordSchema{{WordSchema::nullable(WordSchema::labelled(
            WordSchema::object(
                "nowPlaying",
                WordSchema{{WordSchema::nullable(WordSchema::optional("owner", Kind::app)),
                            WordSchema::nullable(WordSchema::optional("parent", Kind::app)),
                            WordSchema::anything("title"), WordSchema::anything("artist"),
                            WordSchema::anything("album"), WordSchema::anything("playing"),
                            WordSchema::anything("elapsed"), WordSchema::anything("duration"),
                            WordSchema::anything("artwork")},
                           WordSchema::UnknownKeys::checkedFirst},
                true),
            "nowPlaying"))}};
    }();
    return schema;
}

const WordSchema& commandsExpectation() {
    static const std::string kNotNumbers = "nowPlayingCommands must be a list of whole numbers";
    static const WordSchema schema{{WordSchema::listOf(
        "nowPlayingCommands",
        WordSchema::custom("command",
                           [](const Json& n) -> std::optional<std::string> {
                               if (number::checkWhole(n, "a command number", number::kInt32)) {
                                   return kNotNumbers;
                               }
                               return std::nullopt;
                           }),
        kNotNumbers)}};
    return schema;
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
                   [](const Json& v) {
                       return WordSchema::checkValue(*worldSession().field("nowPlaying"), v);
                   },
                   [](ScenarioSession& session, const Json& v) {
                       const Json world{{"nowPlaying", v}};
                       setSession(session, WordValues(worldSession(), world), "nowPlaying");
                   }});
    r.addWorldKey({"nowPlayingHelper",
                   "how the bundled now-playing helper behaves: {\"messages\": \"diffs\" | "
                   "\"whole\", \"responsive\": bool, \"installed\": bool}",
                   [](const Json& v) { return WordSchema::checkValue(helperField(), v); },
                   applyHelper});

    r.addStep({"setNowPlaying", "replaces the now-playing session; null ends it", setSessionStep(),
               [](ScenarioSession& session, const Json& s) {
                   setSession(session, WordValues(setSessionStep(), s), "setNowPlaying");
               }});
    r.addStep({"changeNowPlaying",
               "changes the given keys of the now-playing session; null removes parent, album, "
               "elapsed, duration or artwork",
               changeSessionStep(), [](ScenarioSession& session, const Json& s) {
                   changeSession(session,
                                 *WordValues(changeSessionStep(), s).object("changeNowPlaying"));
               }});
    r.addStep({"nowPlayingHelper", "changes how the bundled now-playing helper behaves",
               WordSchema{{helperField()}}, [](ScenarioSession& session, const Json& s) {
                   applyHelper(session, s["nowPlayingHelper"]);
               }});

    r.addExpectation(
        {"nowPlaying",
         "the now-playing session has these values (\"artwork\": whether it has one); null: "
         "there is none",
         sessionExpectation(),
         [](ScenarioSession& session, const Json& e) { expectSession(session, e["nowPlaying"]); }});
    r.addExpectation({"nowPlayingCommands",
                      "the command numbers the session received so far, in order",
                      commandsExpectation(), [](ScenarioSession& session, const Json& e) {
                          std::vector<int> received = session.mac().nowPlaying().receivedCommands();
                          if (Json(received) != e["nowPlayingCommands"]) {
                              throw ExpectationFailure("the now-playing session received " +
                                                       Json(received).dump());
                          }
                      }});
}

}  // namespace tavlo::sim
