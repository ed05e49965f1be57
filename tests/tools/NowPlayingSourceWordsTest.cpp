#include <gtest/gtest.h>

#include <sstream>

#include "ScenarioRunner.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    NowPlayingSourceWords, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"framework key unknown", R"({"steps": [{"mediaRemote": {"mood": 1}}]})",
                       "mood"},
        UnreadableCase{"framework rate not a number",
                       R"({"steps": [{"mediaRemote": {"title": "x", "rate": "fast"}}]})",
                       "rate must be a number"},
        UnreadableCase{"player track without app", R"({"steps": [{"playerTrack": {"name": "x"}}]})",
                       "needs \"app\""},
        UnreadableCase{
            "picture without height",
            R"({"steps": [{"playerTrack": {"app": "music", "artworks": [{"width": 3}]}}]})",
            "{\"width\": w, \"height\": h}"},
        UnreadableCase{"window titles not text",
                       R"({"steps": [{"windowTitles": {"app": "tidal", "titles": [1]}}]})",
                       "titles"},
        UnreadableCase{"route status out of range",
                       R"({"steps": [{"httpRoute": {"url": "https://a/", "status": 42}}]})",
                       "status"},
        UnreadableCase{"search result without cover",
                       R"({"steps": [{"searchService": [{"track": "a", "artist": "b"}]}]})",
                       "needs \"cover\""},
        UnreadableCase{"card case not text",
                       R"({"steps": [{"expect": {"nowPlayingCard": {"case": 1}}}]})", "case"}),
    unreadableCaseName);

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::string& text) {
    std::ostringstream out;
    std::ostringstream err;
    int status = runScenarioText(text, out, err);
    return Outcome{status, out.str(), err.str()};
}

TEST(NowPlayingSourceWords, SystemRecordAndPlayerAnswersReachTheCard) {
    Outcome r = run(R"json({
      "world": {"installed": ["music", "vlc"], "running": ["music", "vlc"],
                "accessibility": "trusted",
                "preferences": {"selectedTargetAppID": "vlc", "hasCompletedOnboarding": true}},
      "steps": [
        {"mediaRemote": {"owner": "vlc", "title": "Song", "artist": "Band", "rate": 0,
                         "artwork": {"width": 20, "height": 10}}},
        {"clickStatusItem": "left"},
        {"advance": 0.5},
        {"expect": {"nowPlayingCard": {"case": "track", "title": "Song", "playing": false,
                                       "artwork": true}}},
        {"mediaRemote": {"present": false}},
        {"mediaRemote": {"record": false}},
        {"advance": 2},
        {"expect": {"nowPlayingCard": {"case": "runningNoInfo", "player": "VLC"}}},
        {"showNowPlaying": true}
      ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err;
    EXPECT_NE(r.out.find(R"(> now playing: {"case":"runningNoInfo","player":"VLC"})"),
              std::string::npos)
        << r.out;
}

TEST(NowPlayingSourceWords, AFailedCardExpectationSaysWhatTheCardShows) {
    Outcome r = run(R"json({
      "world": {"installed": ["vlc"], "running": ["vlc"], "accessibility": "trusted",
                "preferences": {"selectedTargetAppID": "vlc", "hasCompletedOnboarding": true}},
      "steps": [
        {"clickStatusItem": "left"},
        {"expect": {"nowPlayingCard": {"case": "track"}}}
      ]})json");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find(R"(the now-playing card is {"case":"runningNoInfo","player":"VLC"})"),
              std::string::npos)
        << r.err;
}

TEST(NowPlayingSourceWords, NetworkRoutesAnswerAsSet) {
    Outcome r = run(R"json({
      "world": {"installed": ["spotify"], "running": ["spotify"], "accessibility": "trusted",
                "consent": {"spotify": {"answer": "granted"}},
                "preferences": {"selectedTargetAppID": "spotify", "hasCompletedOnboarding": true}},
      "steps": [
        {"askConsent": "spotify"},
        {"advance": 0.1},
        {"playerTrack": {"app": "spotify", "name": "Song", "artist": "Band",
                         "artworkUrl": "https://i.scdn.example/cover"}},
        {"httpRoute": {"url": "https://i.scdn.example/*", "silent": true}},
        {"clickStatusItem": "left"},
        {"note": "Opening the panel forgets the cached answers; the poll at the warm-up's end asks with the answer cached again."},
        {"askConsent": "spotify"},
        {"advance": 1.5},
        {"note": "The track waits for its cover, which never comes."},
        {"httpRoute": {"url": "https://i.scdn.example/cover", "picture": {"width": 64, "height": 64},
                       "delay": 1}},
        {"advance": 2},
        {"expect": {"nowPlayingCard": {"case": "track", "title": "Song", "artwork": true}}}
      ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
    EXPECT_NE(r.out.find("HTTP GET https://i.scdn.example/cover: no answer"), std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace tavlo::sim
