#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    PanelWords, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"arrow key sideways", R"({"steps": [{"arrowKey": "left"}]})",
                       "\"up\" or \"down\""},
        UnreadableCase{"row that is not text", R"({"steps": [{"clickRow": 3}]})",
                       "player id or null"},
        UnreadableCase{"open panel false", R"({"steps": [{"openPanel": false}]})",
                       "openPanel takes true"},
        UnreadableCase{"unknown model value",
                       R"({"steps": [{"expect": {"panel": {"colour": "red"}}}]})", "colour"},
        UnreadableCase{"unknown warning kind",
                       R"({"steps": [{"expect": {"panel": {"permissionWarning": "bad"}}}]})",
                       "needsGrant"},
        UnreadableCase{"permission state without the tap",
                       R"({"steps": [{"permissionState": {"trusted": true}}]})", "tapRunning"},
        UnreadableCase{"audio process without an app",
                       R"({"world": {"audio": [{"playing": true}]}, "steps": []})", "audio: "},
        UnreadableCase{"audio playing as text",
                       R"({"steps": [{"audio": "spotify", "playing": "yes"}]})", "playing"},
        UnreadableCase{"system version as a number",
                       R"({"world": {"systemVersion": 14.4}, "steps": []})", "systemVersion"},
        UnreadableCase{"negative last use",
                       R"({"world": {"lastUsed": {"spotify": -1}}, "steps": []})", "secondsAgo"},
        UnreadableCase{"unknown login item status",
                       R"({"world": {"loginItem": {"status": "on"}}, "steps": []})",
                       "\"requiresApproval\""},
        UnreadableCase{"unknown register outcome",
                       R"({"world": {"loginItem": {"register": "maybe"}}, "steps": []})",
                       "register is one of"},
        UnreadableCase{"update count as text",
                       R"({"steps": [{"expect": {"updates": {"checks": "one"}}}]})",
                       "\"checks\" must be a whole number"}),
    unreadableCaseName);

TEST(PanelWords, MissedModelValueNamesWhatThePanelShows) {
    RunResult r = runText(R"({"world": {"installed": ["tidal"]}, "steps": [
        {"openPanel": true},
        {"expect": {"panel": {"rows": ["spotify"]}}}
    ]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("the panel's rows is [\"tidal\"], not [\"spotify\"]"), std::string::npos)
        << r.err;
}

TEST(PanelWords, AudioLingersAndOlderSystemsShowNothing) {
    RunResult r = runText(R"({"world": {"running": ["spotify"], "audio": [{"app": "spotify"}]},
      "steps": [
        {"openPanel": true},
        {"expect": {"audioActive": ["spotify"]}},
        {"audio": "spotify", "playing": false},
        {"advance": 4},
        {"expect": {"audioActive": ["spotify"]}},
        {"advance": 2},
        {"expect": {"audioActive": []}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;

    r = runText(R"({"world": {"systemVersion": "14.3.1", "audio": [{"app": "spotify"}]},
      "steps": [{"openPanel": true}, {"expect": {"audioActive": ["spotify"]}}]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("the audio-active set is [], not [\"com.spotify.client\"]"),
              std::string::npos)
        << r.err;
}

TEST(PanelWords, ClearingTheChoiceIsStoredAsAutomatic) {
    RunResult r = runText(R"json({"world": {"installed": ["tidal"]}, "steps": [
        {"openPanel": true},
        {"clickRow": "tidal"},
        {"clickRow": null},
        {"expect": {"preference": "selectedTargetAppID", "equals": "auto"}},
        {"expect": {"panel": {"selected": "auto", "automationWarning": null}}},
        {"expect": {"log": "trackpad haptic tap (alignment)", "count": 2, "anywhere": true}}
    ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(PanelWords, ABrowserComingToTheFrontIsScannedWhileThePanelIsOpen) {
    RunResult r = runText(R"json({"world": {"running": ["spotify"], "browsers": [
        {"bundleID": "com.google.Chrome", "name": "Google Chrome",
         "tabs": [{"url": "https://www.youtube.com/watch?v=1", "title": "Song - YouTube"}]}]},
      "steps": [
        {"frontmost": "com.google.Chrome"},
        {"expect": {"log": "Google Chrome listed 1 tab(s)", "absent": true}},
        {"clickStatusItem": "left"},
        {"advance": 1},
        {"frontmost": "spotify"},
        {"expect": {"log": "Google Chrome listed 1 tab(s)", "absent": true}},
        {"frontmost": "com.google.Chrome"},
        {"expect": {"log": "Google Chrome listed 1 tab(s)", "category": "sim"}}
    ]})json");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(PanelWords, LoginItemThatNeedsApprovalOpensItsSettingsPage) {
    RunResult r = runText(R"({"world": {"loginItem": {"register": "needsApproval"}}, "steps": [
        {"toggleLaunchAtLogin": true},
        {"expect": {"loginItem": "requiresApproval", "launchAtLogin": false}},
        {"expect": {"log": "Launch at login toggle failed: Operation not permitted",
                    "category": "launch-at-login"}},
        {"expect": {"log": "opened System Settings: Login Items", "category": "sim"}},
        {"loginItem": {"register": "succeeds"}},
        {"toggleLaunchAtLogin": true},
        {"expect": {"loginItem": "enabled", "launchAtLogin": true}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(PanelWords, UpdatesFollowTheFeed) {
    RunResult r = runText(R"({"steps": [
        {"checkForUpdates": true},
        {"automaticUpdates": true},
        {"expect": {"updates": {"available": false, "automatic": false, "checks": 0}}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;

    r = runText(R"({"world": {"updateFeed": "https://updates.example/feed.xml"}, "steps": [
        {"automaticUpdates": false},
        {"checkForUpdates": true},
        {"expect": {"log": "updater checks for updates", "category": "sim"}},
        {"presentUpdate": "framework"},
        {"expect": {"updates": {"available": true, "automatic": false, "checks": 1}}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

}  // namespace
}  // namespace tavlo::sim
