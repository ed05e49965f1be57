#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    BrowserWords, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"browser without identifier",
                       R"({"world": {"browsers": [{"name": "Chrome"}]}, "steps": []})", "bundleID"},
        UnreadableCase{"tabs and windows",
                       R"({"world": {"browsers": [{"bundleID": "b", "tabs": [], "windows": []}]},
                    "steps": []})",
                       "not both"},
        UnreadableCase{
            "unknown dialect",
            R"({"world": {"browsers": [{"bundleID": "b", "dialect": "gecko"}]}, "steps": []})",
            "dialect is"},
        UnreadableCase{"tab without URL",
                       R"({"world": {"browsers": [{"bundleID": "b", "tabs": [{"title": "t"}]}]},
                    "steps": []})",
                       "url"},
        UnreadableCase{"open a tab nowhere", R"({"steps": [{"openTab": "https://youtu.be/x"}]})",
                       "\"in\""},
        UnreadableCase{"window zero",
                       R"({"steps": [{"openTab": "https://youtu.be/x", "in": "b", "window": 0}]})",
                       "window"},
        UnreadableCase{"retitle without title",
                       R"({"steps": [{"retitleTab": "https://youtu.be/x", "in": "b"}]})", "title"},
        UnreadableCase{"scan with an argument", R"({"steps": [{"scanTabs": "now"}]})",
                       "scanTabs takes true"},
        UnreadableCase{"received is not a list",
                       R"({"steps": [{"expect": {"tab": "u", "in": "b", "received": "toggle"}}]})",
                       "received"}),
    unreadableCaseName);

TEST(BrowserWords, AStepForABrowserTheWorldLacksFails) {
    RunResult r =
        runText(R"({"steps": [{"closeTab": "https://youtu.be/x", "in": "com.example.B"}]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("there is no browser com.example.B"), std::string::npos) << r.err;
}

TEST(BrowserWords, AMissedTabExpectationNamesWhatItsPlayerReceived) {
    RunResult r = runText(R"({
      "world": {"browsers": [{"bundleID": "com.google.Chrome", "name": "Google Chrome",
                              "tabs": [{"url": "https://youtu.be/x", "title": "X", "playing": true}]}]},
      "steps": [
        {"retitleTab": "https://youtu.be/x", "in": "com.google.Chrome", "title": "Y"},
        {"expect": {"log": "Google Chrome tab https://youtu.be/x is now titled [Y]"}},
        {"expect": {"tab": "https://youtu.be/x", "in": "com.google.Chrome", "playing": true,
                    "front": true}},
        {"expect": {"tab": "https://youtu.be/x", "in": "com.google.Chrome", "received": ["next"]}}
    ]})");
    EXPECT_EQ(r.status, kExpectationFailed) << r.err << r.out;
    EXPECT_NE(r.err.find("received [], not [\"next\"]"), std::string::npos) << r.err;
}

TEST(BrowserWords, AScanFillsTheTabCacheThatAutomaticRoutingReads) {
    // The scan sees both tabs, so the key needs no scan of its own and the
    // session's title picks the SoundCloud tab.
    RunResult r = runText(R"json({
      "world": {
        "accessibility": "trusted",
        "preferences": {"selectedTargetAppID": "auto"},
        "browsers": [{"bundleID": "com.google.Chrome", "name": "Google Chrome",
                      "tabs": [{"url": "https://www.youtube.com/watch?v=1", "title": "One"}]}],
        "nowPlaying": {"owner": "com.google.Chrome", "title": "Karma Police"}
      },
      "steps": [
        {"openTab": "https://soundcloud.com/r/karma-police", "in": "com.google.Chrome",
         "title": "Karma Police by Radiohead", "playing": true},
        {"scanTabs": true},
        {"expect": {"log": "Google Chrome listed 2 tab(s)"}},
        {"press": "next"},
        {"expect": {"log": "Google Chrome listed 2 tab(s)", "absent": true}},
        {"expect": {"log": "auto: routing to SoundCloud (owner=com.google.Chrome)"}}
    ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(BrowserWords, TheConsentKeyOverridesTheBrowsersOwnGrant) {
    RunResult r = runText(R"({
      "world": {
        "accessibility": "trusted",
        "preferences": {"selectedTargetAppID": "youtube-web", "hasCompletedOnboarding": true},
        "consent": {"com.google.Chrome": "denied"},
        "browsers": [{"bundleID": "com.google.Chrome", "name": "Google Chrome",
                      "tabs": [{"url": "https://www.youtube.com/watch?v=1", "title": "One"}]},
                     {"bundleID": "com.apple.Safari", "name": "Safari",
                      "tabs": [{"url": "https://www.youtube.com/watch?v=2", "title": "Two"}]}]
      },
      "steps": [
        {"press": "playPause"},
        {"expect": {"log": "skipping scan of com.google.Chrome: Automation not granted"}},
        {"expect": {"tab": "https://www.youtube.com/watch?v=2", "in": "com.apple.Safari",
                    "received": ["toggle"]}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

}  // namespace
}  // namespace tavlo::sim
