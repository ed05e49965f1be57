#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"

namespace tavlo::sim {
namespace {

struct BadWord {
    const char* what;
    const char* text;
    const char* mentions;
};

class UnreadablePlayerWords : public ::testing::TestWithParam<BadWord> {};

TEST_P(UnreadablePlayerWords, AreRejectedBeforeAnythingRuns) {
    RunResult r = runText(GetParam().text);
    EXPECT_EQ(r.status, kScenarioUnreadable);
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePlayerWords,
    ::testing::Values(
        BadWord{"unknown consent answer",
                R"({"world": {"consent": {"spotify": "maybe"}}, "steps": []})",
                "spotify: answer: an answer is"},
        BadWord{"unknown consent option",
                R"({"steps": [{"consent": "spotify", "answer": "granted", "later": 1}]})", "later"},
        BadWord{"bad accessibility state", R"({"world": {"accessibility": "yes"}, "steps": []})",
                "accessibility is"},
        BadWord{"bad accessibility step", R"({"steps": [{"accessibility": "toggle"}]})",
                "\"grant\" or \"revoke\""},
        BadWord{"unknown command", R"({"steps": [{"command": "stop", "to": "tidal"}]})",
                "command is"},
        BadWord{"command to a non-player", R"({"steps": [{"command": "playPause", "to": "x"}]})",
                "catalogue id"},
        BadWord{"bad flags",
                R"({"steps": [{"expect": {"keyStroke": 124, "to": "tidal", "flags": "cmd"}}]})",
                "flags"},
        BadWord{"player failure without text",
                R"({"world": {"players": {"spotify": {"fails": {"playpause": 3}}}}, "steps": []})",
                "error text"}),
    [](const auto& param) {
        std::string name = param.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST(PlayerWords, MissedKeyStrokeNamesWhatThePlayerReceived) {
    RunResult r = runText(R"({"world": {"running": ["tidal"]}, "steps": [
        {"command": "nextTrack", "to": "tidal"},
        {"expect": {"keyStroke": 124, "to": "tidal", "flags": 0}}
    ]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("key 124 down flags 0x100000"), std::string::npos) << r.err;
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
