#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    PlayerWords, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"unknown consent answer",
                       R"({"world": {"consent": {"spotify": "maybe"}}, "steps": []})",
                       "spotify: answer: an answer is"},
        UnreadableCase{"unknown consent option",
                       R"({"steps": [{"consent": "spotify", "answer": "granted", "later": 1}]})",
                       "later"},
        UnreadableCase{"bad accessibility state",
                       R"({"world": {"accessibility": "yes"}, "steps": []})", "accessibility is"},
        UnreadableCase{"bad accessibility step", R"({"steps": [{"accessibility": "toggle"}]})",
                       "\"grant\" or \"revoke\""},
        UnreadableCase{"unknown command", R"({"steps": [{"command": "stop", "to": "tidal"}]})",
                       "command is"},
        UnreadableCase{"command to a non-player",
                       R"({"steps": [{"command": "playPause", "to": "x"}]})", "catalogue id"},
        UnreadableCase{
            "bad flags",
            R"({"steps": [{"expect": {"keyStroke": 124, "to": "tidal", "flags": "cmd"}}]})",
            "flags"},
        UnreadableCase{
            "player failure without text",
            R"({"world": {"players": {"spotify": {"fails": {"playpause": 3}}}}, "steps": []})",
            "error text"}),
    unreadableCaseName);

TEST(PlayerWords, MissedKeyStrokeNamesWhatThePlayerReceived) {
    RunResult r = runText(R"({"world": {"running": ["tidal"]}, "steps": [
        {"command": "nextTrack", "to": "tidal"},
        {"expect": {"keyStroke": 124, "to": "tidal", "flags": 0}}
    ]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("key 124 down flags 0x100000"), std::string::npos) << r.err;
}

// The players act on what they receive, so what the system shows follows:
// Spotify's play/pause pauses its session, TIDAL's next key moves its session
// to the next track.
TEST(PlayerWords, PlayersActOnTheCommandsTheyReceive) {
    RunResult r = runText(R"({"world": {"running": ["spotify", "tidal"],
        "consent": {"spotify": "granted"},
        "nowPlaying": {"owner": "spotify", "title": "Midnight City", "artist": "M83"}},
      "steps": [
        {"command": "playPause", "to": "spotify"},
        {"expect": {"nowPlaying": {"title": "Midnight City", "playing": false}}},
        {"expect": {"log": "Spotify pauses", "category": "sim"}},
        {"command": "playPause", "to": "spotify"},
        {"expect": {"nowPlaying": {"playing": true}}},
        {"setNowPlaying": {"owner": "tidal", "title": "One", "upNext": [{"title": "Two"}]}},
        {"command": "nextTrack", "to": "tidal"},
        {"expect": {"nowPlaying": {"title": "Two", "playing": true}}},
        {"expect": {"nowPlayingCommands": []}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(PlayerWords, CommandToAnUnresponsivePlayerLastsItsReplyTimeout) {
    RunResult r = runText(
        R"({"world": {"running": ["spotify"], "players": {"spotify": {"unresponsive": true}}},
      "steps": [
        {"command": "playPause", "to": "spotify"},
        {"note": "after"},
        {"expect": {"log": "Apple Event to Spotify failed: AppleEvent timed out.", "anywhere": true}},
        {"expect": {"appleEvent": "playpause", "to": "spotify", "failed": true, "count": 1}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
    EXPECT_NE(r.out.find("2.000  # after"), std::string::npos) << r.out;
}

TEST(PlayerWords, ConsentQuestionsTakeTheirDelayAndStaleTrustPostsTheNotification) {
    RunResult r = runText(R"({"world": {"running": ["spotify"], "accessibility": "untrusted",
                              "consent": {"spotify": {"answer": -1708, "delay": 1.5}}},
      "steps": [
        {"askConsent": "spotify"},
        {"expect": {"cachedConsent": "spotify", "is": null}},
        {"advance": 1.5},
        {"expect": {"cachedConsent": "spotify", "is": "notDetermined"}},
        {"expect": {"log": "unexpected AE permission status -1708 for com.spotify.client",
                    "anywhere": true}},
        {"accessibility": "grant", "stale": true},
        {"expect": {"log": "Accessibility granted"}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

}  // namespace
}  // namespace tavlo::sim
