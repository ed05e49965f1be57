#include <gtest/gtest.h>

#include <sstream>

#include "ScenarioRunner.h"

namespace tavlo::sim {
namespace {

struct RunOutcome {
    int status;
    std::string err;
};

RunOutcome runWords(const std::string& text) {
    std::ostringstream out;
    std::ostringstream err;
    int status = runScenarioText(text, out, err);
    return RunOutcome{status, err.str()};
}

TEST(NowPlayingWords, SetChangeAndEndTheSession) {
    RunOutcome r = runWords(R"json({
      "world": {"nowPlaying": {"owner": "spotify", "title": "Heroes", "artist": "David Bowie",
                               "duration": 371, "artwork": {"width": 300, "height": 300}}},
      "steps": [
        {"expect": {"nowPlaying": {"owner": "com.spotify.client", "title": "Heroes",
                                   "playing": true, "artwork": true, "album": null}}},
        {"changeNowPlaying": {"playing": false, "artwork": null, "elapsed": 12.5,
                              "parent": "com.google.Chrome"}},
        {"expect": {"nowPlaying": {"owner": "spotify", "playing": false, "artwork": false,
                                   "elapsed": 12.5, "duration": 371,
                                   "parent": "com.google.Chrome"}}},
        {"setNowPlaying": {"owner": "com.google.Chrome", "title": "Blue Monday",
                           "playing": false}},
        {"expect": {"nowPlaying": {"title": "Blue Monday", "artist": "", "duration": null}}},
        {"setNowPlaying": null},
        {"expect": {"nowPlaying": null}},
        {"expect": {"nowPlayingCommands": []}}
      ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err;
}

TEST(NowPlayingWords, AFailedExpectationSaysWhatTheSessionHolds) {
    RunOutcome r = runWords(R"json({
      "world": {"nowPlaying": {"owner": "spotify", "title": "Heroes"}},
      "steps": [{"expect": {"nowPlaying": {"title": "Low"}}}]})json");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("title is \"Heroes\", not \"Low\""), std::string::npos) << r.err;

    r = runWords(R"json({"steps": [{"changeNowPlaying": {"playing": true}}]})json");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("no now-playing session"), std::string::npos) << r.err;
}

TEST(NowPlayingWords, MalformedWordsAreRejectedBeforeAnythingRuns) {
    const char* texts[] = {
        R"({"world": {"nowPlaying": {"owner": "spotify"}}, "steps": []})",
        R"({"world": {"nowPlaying": {"title": "x"}}, "steps": []})",
        R"({"world": {"nowPlaying": {"owner": "spotify", "title": "x", "mood": 1}}, "steps": []})",
        R"({"steps": [{"setNowPlaying": {"owner": "spotify", "title": 3}}]})",
        R"({"steps": [{"changeNowPlaying": {"title": null}}]})",
        R"({"steps": [{"changeNowPlaying": {"artwork": {"width": 0, "height": 3}}}]})",
        R"({"steps": [{"changeNowPlaying": {"upNext": [{"artist": "no title"}]}}]})",
        R"({"steps": [{"nowPlayingHelper": {"messages": "some"}}]})",
        R"({"steps": [{"expect": {"nowPlayingCommands": ["2"]}}]})",
    };
    for (const char* text : texts) {
        EXPECT_EQ(runWords(text).status, kScenarioUnreadable) << text;
    }
}

}  // namespace
}  // namespace tavlo::sim
