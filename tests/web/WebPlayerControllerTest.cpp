#include "web/WebPlayerController.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "backends/sim/SimKeyEventPoster.h"
#include "keys/TargetAppRegistry.h"
#include "support/FixtureFile.h"
#include "support/WebFixture.h"
#include "web/WebPlayerRegistry.h"
#include "web/WebTabDetection.h"

namespace tavlo {
namespace {

// ---- The AppleScript texts ---------------------------------------------------------

const std::string kOddBundleID = "com.example.Odd\"Browser\\";
const WebTabMatch kOddTab{"youtube-web", kOddBundleID, "Odd",
                          "https://www.youtube.com/watch?v=a\"b\\c", "Odd - YouTube"};

TEST(WebPlayerControllerScripts, AreTheSystemsTextsWithOutsideTextEscaped) {
    const WebPlayerTarget& youTube = WebPlayerRegistry::youTube();
    for (auto [dialect, name] : {std::pair{BrowserDialect::safari, "safari"},
                                 std::pair{BrowserDialect::chromium, "chromium"}}) {
        EXPECT_EQ(WebPlayerController::javaScriptRoute(dialect, kOddBundleID, kOddTab, youTube,
                                                       youTube.js(WebCommand::toggle)),
                  readFixture(std::string("web/javascript-route-") + name + ".applescript"))
            << name;
        EXPECT_EQ(WebPlayerController::focusRoute(dialect, kOddBundleID, kOddTab, youTube),
                  readFixture(std::string("web/focus-route-") + name + ".applescript"))
            << name;
    }
}

TEST(WebPlayerControllerScripts, AURLThatSpellsAPlaceStaysItself) {
    WebTabMatch tab = kOddTab;
    tab.url = "https://www.youtube.com/watch?v={FILTER}{JS}";
    std::string script = WebPlayerController::javaScriptRoute(
        BrowserDialect::chromium, "com.google.Chrome", tab, WebPlayerRegistry::youTube(), "go()");
    EXPECT_NE(script.find("if (URL of t) is \"https://www.youtube.com/watch?v={FILTER}{JS}\" then"),
              std::string::npos);
    EXPECT_NE(script.find("execute tgt javascript \"go()\""), std::string::npos);
}

TEST(WebPlayerControllerScripts, EscapingDoublesBackslashesThenQuotesQuotes) {
    EXPECT_EQ(WebPlayerController::escapeForAppleScript(""), "");
    EXPECT_EQ(WebPlayerController::escapeForAppleScript("plain"), "plain");
    EXPECT_EQ(WebPlayerController::escapeForAppleScript("a\\b\"c"), "a\\\\b\\\"c");
    EXPECT_EQ(WebPlayerController::escapeForAppleScript("\\\""), "\\\\\\\"");
}

TEST(WebPlayerControllerScripts, TheFilterConditionCoversOnlyThePlayersFiltersEscaped) {
    EXPECT_EQ(WebPlayerController::filterCondition(WebPlayerRegistry::youTube()),
              "(u contains \"youtube.com\") or (u contains \"youtu.be\")");
    EXPECT_EQ(WebPlayerController::filterCondition(WebPlayerRegistry::soundCloud()),
              "(u contains \"soundcloud.com\")");
    EXPECT_EQ(WebPlayerController::filterCondition(std::vector<std::string>{"a\"b"}),
              "(u contains \"a\\\"b\")");
}

TEST(WebPlayerControllerScripts, CatalogueSnippetsGoIntoAStringLiteralUnchanged) {
    for (const auto& target : WebPlayerRegistry::all()) {
        for (WebCommand command : {WebCommand::toggle, WebCommand::next, WebCommand::previous}) {
            const std::string& js = target.js(command);
            EXPECT_EQ(js.find_first_of("\"\\"), std::string::npos) << target.id << " " << js;
        }
    }
}

TEST(WebPlayerControllerScripts, JavaScriptIsBlockedWhenTheErrorSaysSo) {
    EXPECT_TRUE(WebPlayerController::isJSBlocked(
        "execution error: Safari got an error: You must enable 'Allow JavaScript from Apple "
        "Events' in the Develop menu. (8)"));
    EXPECT_TRUE(WebPlayerController::isJSBlocked(
        "Google Chrome got an error: Executing JavaScript through AppleScript is turned off."));
    EXPECT_FALSE(WebPlayerController::isJSBlocked(
        "execution error: Not authorized to send Apple events to Safari. (-1743)"));
    EXPECT_FALSE(WebPlayerController::isJSBlocked("allow javascript from apple events"));
}

// ---- The route chain, against the simulated browsers and now-playing helper ----------

constexpr const char* kChromeName = "Google Chrome";
const SimBrowsers::Tab kBlueMonday = youTubeTab("blue", "Blue Monday - YouTube");
const SimBrowsers::Tab kKarmaPolice = soundCloudTab("radiohead/karma-police", "Karma Police");

class WebPlayerControllerTest : public WebFixture {
  public:
    static WebPlayerController::Services controllerServices() {
        return {*platform().workspace, *platform().processes, *platform().keyEvents};
    }
    // The controller's lines, without the scans' summaries.
    std::vector<std::string> routeLines() {
        std::vector<std::string> lines;
        for (const auto& line : logs().messages("web-tab")) {
            if (line.rfind("scan found", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    void command(WebPlayerController& controller, WebCommand which) {
        runOffMain(rt(), [&] {
            switch (which) {
                case WebCommand::toggle:
                    controller.playPause();
                    break;
                case WebCommand::next:
                    controller.nextTrack();
                    break;
                case WebCommand::previous:
                    controller.previousTrack();
                    break;
            }
        });
        rt().runUntilIdle();
    }
    // Records `bundleID` as the session's owner, as a recent reading would.
    void recentSession(const std::string& bundleID, const std::string& title,
                       const std::optional<std::string>& parentBundleID = std::nullopt) {
        setSession(bundleID, title, parentBundleID);
        ASSERT_TRUE(readSession());
    }
    void scanNow() {
        runOffMain(rt(), [] {
            return WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform()));
        });
    }
    std::vector<std::string> openedURLs() {
        std::vector<std::string> urls;
        for (const auto& record : mac->workspace().opened()) {
            urls.push_back(record.target);
        }
        return urls;
    }

    WebPlayerController youTube{*TargetAppRegistry::app(kYouTube), WebPlayerRegistry::youTube(),
                                controllerServices()};
};

using Via = SimBrowsers::Via;
using PlayerCommand = SimBrowsers::PlayerCommand;

}  // namespace

// Found by the failure messages of the route table.
void PrintTo(const SimBrowsers::PlayerCommand& c, std::ostream* os) {
    const char* via[] = {"javaScript", "key", "session"};
    *os << c.targetID << " in " << c.bundleID << " " << c.url << ": " << toString(c.command)
        << " by " << via[static_cast<int>(c.via)];
}

namespace {

struct RouteCase {
    const char* name;
    std::function<void(WebPlayerControllerTest&)> arrange;
    WebCommand command;
    std::vector<std::string> lines;
    std::vector<int> sent;
    std::vector<std::string> opened;
    std::vector<PlayerCommand> received;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class Route : public WebPlayerControllerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Route, TakesTheFirstRouteThatWorks) {
    const RouteCase& c = GetParam();
    c.arrange(*this);
    command(youTube, c.command);
    EXPECT_EQ(routeLines(), c.lines);
    EXPECT_EQ(sessionCommands(), c.sent);
    EXPECT_EQ(openedURLs(), c.opened);
    EXPECT_EQ(browsers().received(), c.received);
}

const std::string kBlueURL = kBlueMonday.url;

INSTANTIATE_TEST_SUITE_P(
    WebPlayerController, Route,
    ::testing::Values(
        RouteCase{"NoTabTheSessionsBrowserHasNoOtherPlayerPlayingSendsToTheSession",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kKarmaPolice});
                      world.setSession(kChrome, "Blue Monday");
                  },
                  WebCommand::next,
                  {"route=adapter(unconfirmed) browser=com.google.Chrome target=youtube-web"},
                  {4},
                  {},
                  {}},
        RouteCase{"NoTabTheSessionsParentBrowserCounts",
                  [](WebPlayerControllerTest& world) {
                      world.setSession("com.apple.WebKit.GPU", "Blue Monday", std::string(kSafari));
                  },
                  WebCommand::previous,
                  {"route=adapter(unconfirmed) browser=com.apple.Safari target=youtube-web"},
                  {5},
                  {},
                  {}},
        RouteCase{"NoTabAnotherPlayersTabHasTheSessionTitleOpensTheHomePage",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kKarmaPolice});
                      world.setSession(kChrome, "Karma Police");
                  },
                  WebCommand::toggle,
                  {"skipping adapter route: com.google.Chrome is playing soundcloud-web, not "
                   "youtube-web",
                   "no YouTube tab; opening https://www.youtube.com"},
                  {},
                  {"https://www.youtube.com"},
                  {}},
        RouteCase{"NoTabAnUnsupportedOwnerOpensTheHomePage",
                  [](WebPlayerControllerTest& world) {
                      world.setSession("com.spotify.client", "Blue Monday");
                  },
                  WebCommand::toggle,
                  {"no YouTube tab; opening https://www.youtube.com"},
                  {},
                  {"https://www.youtube.com"},
                  {}},
        RouteCase{"NoTabAndNoSessionNextIsIgnored",
                  [](WebPlayerControllerTest&) {},
                  WebCommand::next,
                  {"no YouTube tab; ignoring command"},
                  {},
                  {},
                  {}},
        RouteCase{"TheRecentOwnerIsTheTabsBrowserSendsAtOnce",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.recentSession(kChrome, "Blue Monday");
                  },
                  WebCommand::toggle,
                  {"route=adapter(fast) browser=com.google.Chrome target=youtube-web"},
                  {2},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::toggle, Via::session}}},
        RouteCase{"ARecentOwnerWhoseTitleNoTabHasStillSendsAtOnce",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday, kKarmaPolice});
                      world.recentSession(kChrome, "Heroes");
                  },
                  WebCommand::next,
                  {"route=adapter(fast) browser=com.google.Chrome target=youtube-web"},
                  {4},
                  {},
                  {}},
        RouteCase{"TheRecentOwnersParentIsTheTabsBrowser",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.recentSession("com.google.Chrome.helper", "Blue Monday",
                                          std::string(kChrome));
                  },
                  WebCommand::toggle,
                  {"route=adapter(fast) browser=com.google.Chrome target=youtube-web"},
                  {2},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::toggle, Via::session}}},
        RouteCase{"AFreshReadingWhoseTitleNoTabHasStillSends",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday, kKarmaPolice});
                      world.setSession(kChrome, "Heroes");
                  },
                  WebCommand::previous,
                  {"session check: verdict=unknown playing=[Heroes] myTab=[Blue Monday - "
                   "YouTube] siblings=1",
                   "route=adapter browser=com.google.Chrome target=youtube-web"},
                  {5},
                  {},
                  {}},
        RouteCase{"AFreshReadingsParentIsTheTabsBrowser",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.setSession("com.google.Chrome.helper", "Blue Monday",
                                       std::string(kChrome));
                  },
                  WebCommand::next,
                  {"session check: verdict=mine playing=[Blue Monday] myTab=[Blue Monday - "
                   "YouTube] siblings=0",
                   "route=adapter browser=com.google.Chrome target=youtube-web"},
                  {4},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::next, Via::session}}},
        RouteCase{"AFreshReadingConfirmsTheTabsBrowser",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.setSession(kChrome, "Blue Monday");
                  },
                  WebCommand::next,
                  {"session check: verdict=mine playing=[Blue Monday] myTab=[Blue Monday - "
                   "YouTube] siblings=0",
                   "route=adapter browser=com.google.Chrome target=youtube-web"},
                  {4},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::next, Via::session}}},
        RouteCase{"ASiblingPlaysSoTheSessionIsDeclinedAndJavaScriptRuns",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday, kKarmaPolice});
                      world.recentSession(kChrome, "Karma Police");
                  },
                  WebCommand::toggle,
                  {"session check: verdict=other playing=[Karma Police] myTab=[Blue Monday - "
                   "YouTube] siblings=1",
                   "declining adapter route: com.google.Chrome is playing another tab, not "
                   "youtube-web",
                   "route=js browser=com.google.Chrome target=youtube-web"},
                  {},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::toggle, Via::javaScript}}},
        RouteCase{"AnotherBrowserOwnsTheSessionSoJavaScriptRunsWithoutASessionCheck",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.recentSession(kSafari, "Blue Monday");
                  },
                  WebCommand::previous,
                  {"route=js browser=com.google.Chrome target=youtube-web"},
                  {},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::previous, Via::javaScript}}},
        RouteCase{"JavaScriptOffPlayPauseFallsBackToTheKey",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday, kKarmaPolice});
                      world.browsers().setJavaScriptAllowed(kChrome, false);
                  },
                  WebCommand::toggle,
                  {"JavaScript from Apple Events unavailable in com.google.Chrome; MediaRemote "
                   "already covers skip, so this only matters for a tab that has never played. "
                   "How to enable it differs per browser: a Develop-menu toggle in "
                   "Safari/Chrome/Brave/Edge, a launch flag in Dia, and nothing at all in Arc, "
                   "which needs no setting.",
                   "route=keystroke browser=com.google.Chrome target=youtube-web"},
                  {},
                  {},
                  {{kChrome, kBlueURL, kYouTube, WebCommand::toggle, Via::key}}},
        RouteCase{"JavaScriptOffNextFailsEveryRoute",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.browsers().setJavaScriptAllowed(kChrome, false);
                  },
                  WebCommand::next,
                  {"JavaScript from Apple Events unavailable in com.google.Chrome; MediaRemote "
                   "already covers skip, so this only matters for a tab that has never played. "
                   "How to enable it differs per browser: a Develop-menu toggle in "
                   "Safari/Chrome/Brave/Edge, a launch flag in Dia, and nothing at all in Arc, "
                   "which needs no setting.",
                   "all routes failed for command in com.google.Chrome"},
                  {},
                  {},
                  {}},
        RouteCase{"ATabNavigatedAwayLeavesTheFirstTabOnThePlayersHosts",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.scanNow();
                      world.browsers().closeTab(kChrome, kBlueMonday.url);
                      world.browsers().openTab(kChrome,
                                               {"https://www.youtube.com/feed/history", "History"});
                  },
                  WebCommand::next,
                  {"route=js browser=com.google.Chrome target=youtube-web"},
                  {},
                  {},
                  {{kChrome, "https://www.youtube.com/feed/history", kYouTube, WebCommand::next,
                    Via::javaScript}}},
        RouteCase{"ABrowserThatDoesNotAnswerInTimeFailsEveryRoute",
                  [](WebPlayerControllerTest& world) {
                      world.runBrowser(kChrome, kChromeName, {kBlueMonday});
                      world.scanNow();
                      world.browsers().setResponseDelay(kChrome, seconds(1.5));
                  },
                  WebCommand::toggle,
                  {"osascript timed out", "osascript timed out",
                   "all routes failed for command in com.google.Chrome"},
                  {},
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<RouteCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(WebPlayerControllerTest, EachScriptToTheTabIsCutOffAfterOnePointThreeSeconds) {
    runBrowser(kChrome, kChromeName, {kBlueMonday});
    scanNow();
    browsers().setResponseDelay(kChrome, seconds(30));
    double before = elapsed();
    command(youTube, WebCommand::toggle);
    // The JavaScript script, then the focus script.
    EXPECT_DOUBLE_EQ(elapsed() - before, 2.6);
    EXPECT_EQ(logs().count("osascript timed out"), 2u);
}

TEST_F(WebPlayerControllerTest, TheFastRouteReadsTheSessionAgainWithoutArtwork) {
    runBrowser(kChrome, kChromeName, {kBlueMonday});
    recentSession(kChrome, "Blue Monday");
    auto gets = [&] {
        std::size_t count = 0;
        for (const auto& launch :
             mac->processes().launches(AdapterNowPlaying::locations().executable)) {
            count += launch.arguments.size() == 4 && launch.arguments[2] == "get" &&
                     launch.arguments[3] == "--no-artwork";
        }
        return count;
    };
    std::size_t before = gets();
    command(youTube, WebCommand::toggle);
    EXPECT_EQ(gets(), before + 1);
}

TEST_F(WebPlayerControllerTest, TheHomePageIsOpenedThroughTheMainQueue) {
    SerialQueue commands(queueLabel(".commands"));
    commands.sync([&] { youTube.playPause(); });
    EXPECT_TRUE(openedURLs().empty()) << "not before the main thread runs";
    rt().runUntilIdle();
    EXPECT_EQ(openedURLs(), (std::vector<std::string>{"https://www.youtube.com"}));
}

TEST_F(WebPlayerControllerTest, TheKeyFallbackFocusesTheTabAndPostsThePlayersKey) {
    runBrowser(kChrome, kChromeName, {kBlueMonday});
    browsers().openTab(kChrome, {"https://example.com/", "Elsewhere"}, 2);
    browsers().setJavaScriptAllowed(kChrome, false);
    mac->workspace().setFrontmost("com.example.Other");
    std::int32_t chromePid =
        mac->workspace().runningApplications(kChrome).front().processIdentifier;

    command(youTube, WebCommand::toggle);
    EXPECT_EQ(mac->workspace().frontmostApplication()->bundleIdentifier, kChrome);
    EXPECT_EQ(browsers().frontTab(kChrome)->url, kBlueMonday.url);
    auto keys = mac->keyEvents().receivedBy(kChrome);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keyCode, 40) << "K toggles YouTube";
    EXPECT_EQ(keys[0].pid, chromePid);
    EXPECT_TRUE(browsers().tab(kChrome, kBlueMonday.url)->playing);
}

TEST_F(WebPlayerControllerTest, SoundCloudFallsBackToTheSpaceKey) {
    runBrowser(kSafari, "Safari", {kKarmaPolice});
    browsers().setJavaScriptAllowed(kSafari, false);
    WebPlayerController soundCloud{*TargetAppRegistry::app("soundcloud-web"),
                                   WebPlayerRegistry::soundCloud(), controllerServices()};
    command(soundCloud, WebCommand::toggle);
    auto keys = mac->keyEvents().receivedBy(kSafari);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0].keyCode, 49);
    EXPECT_EQ(routeLines().back(),
              "route=keystroke browser=com.apple.Safari target=soundcloud-web");
}

TEST_F(WebPlayerControllerTest, TheJavaScriptExplanationIsLoggedOncePerController) {
    runBrowser(kChrome, kChromeName, {kBlueMonday});
    browsers().setJavaScriptAllowed(kChrome, false);
    auto explanations = [&] {
        std::size_t count = 0;
        for (const auto& line : routeLines()) {
            count += line.rfind("JavaScript from Apple Events unavailable", 0) == 0;
        }
        return count;
    };
    command(youTube, WebCommand::toggle);
    command(youTube, WebCommand::next);
    EXPECT_EQ(explanations(), 1u);

    WebPlayerController another{*TargetAppRegistry::app(kYouTube), WebPlayerRegistry::youTube(),
                                controllerServices()};
    command(another, WebCommand::toggle);
    EXPECT_EQ(explanations(), 2u);
}

TEST_F(WebPlayerControllerTest, ARefusalInOtherWordsFallsBackSilently) {
    runBrowser(kChrome, kChromeName, {kBlueMonday});
    browsers().setJavaScriptAllowed(kChrome, false);
    browsers().setJavaScriptRefusal(kChrome, "execution error: JavaScript is off. (12)\n");
    command(youTube, WebCommand::toggle);
    EXPECT_EQ(
        routeLines(),
        (std::vector<std::string>{"route=keystroke browser=com.google.Chrome target=youtube-web"}));
}

}  // namespace
}  // namespace tavlo
