#include "backends/sim/SimBrowsers.h"

#include <gtest/gtest.h>

#include "base/ThreadCheck.h"
#include "support/WebFixture.h"
#include "web/WebPlayerController.h"
#include "web/WebPlayerRegistry.h"
#include "web/WebTabDetection.h"

namespace tavlo {
namespace {

// The browsers read the texts they are sent; these are the system's own.
class SimBrowsersTest : public WebFixture {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    SimBrowsers::ScriptAnswer send(const std::string& script) {
        return browsers().answer({"-e", script});
    }
    std::string javaScript(const std::string& bundleID, const std::string& url) {
        WebTabMatch match{"youtube-web", bundleID, bundleID, url, ""};
        const WebPlayerTarget& youTube = WebPlayerRegistry::youTube();
        return WebPlayerController::javaScriptRoute(WebTabDetection::dialect(bundleID), bundleID,
                                                    match, youTube, youTube.js(WebCommand::next));
    }
};

TEST_F(SimBrowsersTest, ATabListInTheOtherDialectReadsNoTab) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    auto own = send(WebTabScanner::scanScript({kChrome, BrowserDialect::chromium}));
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.output, "https://www.youtube.com/watch?v=1\tOne\n\n");
    auto other = send(WebTabScanner::scanScript({kChrome, BrowserDialect::safari}));
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.output, "\n");
}

TEST_F(SimBrowsersTest, JavaScriptInTheOtherDialectDoesNotCompile) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    WebTabMatch match{"youtube-web", kSafari, "Safari", youTubeTab("1", "").url, "One"};
    const WebPlayerTarget& youTube = WebPlayerRegistry::youTube();
    auto answer = send(WebPlayerController::javaScriptRoute(
        BrowserDialect::chromium, kSafari, match, youTube, youTube.js(WebCommand::toggle)));
    EXPECT_EQ(answer.status, 1);
    EXPECT_NE(answer.errorOutput.find("syntax error"), std::string::npos);
    EXPECT_TRUE(browsers().received().empty());
}

TEST_F(SimBrowsersTest, AnUnescapedQuoteBreaksTheScriptAnEscapedOneFindsTheTab) {
    // Not a URL a parser accepts, so no player runs in it; but the script
    // must still find exactly this tab, not the first one on the hosts.
    const std::string url = "https://www.youtube.com/watch?v=a\"b\\c";
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One"), {url, "Odd", false}});
    std::string script = javaScript(kChrome, url);
    EXPECT_EQ(send(script).output, "ok\n");
    EXPECT_EQ(logs().count("Google Chrome ran JavaScript in " + url + ": no player control found"),
              1u);
    EXPECT_TRUE(browsers().received().empty());

    std::string escaped = WebPlayerController::escapeForAppleScript(url);
    script.replace(script.find(escaped), escaped.size(), url);
    EXPECT_EQ(send(script).status, 1);
}

TEST_F(SimBrowsersTest, WithoutATabOnThePlayersHostsTheAnswerIsNoTab) {
    runBrowser(kChrome, "Google Chrome", {soundCloudTab("x", "Track")});
    auto answer = send(javaScript(kChrome, "https://www.youtube.com/watch?v=gone"));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.output, "notab\n");
}

TEST_F(SimBrowsersTest, AScriptToABrowserThatDoesNotRunLaunchesIt) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    mac->workspace().quit(kChrome);
    EXPECT_EQ(send(javaScript(kChrome, youTubeTab("1", "").url)).output, "ok\n");
    EXPECT_TRUE(mac->workspace().isRunning(kChrome));
}

TEST_F(SimBrowsersTest, WithoutConsentTheBrowserIsNotReached) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    mac->consent().setAnswer(kChrome, SimAppleEventConsent::kDenied);
    auto answer = send(javaScript(kChrome, youTubeTab("1", "").url));
    EXPECT_EQ(answer.status, 1);
    EXPECT_NE(answer.errorOutput.find("Not authorized to send Apple events to Google Chrome"),
              std::string::npos);
    EXPECT_TRUE(browsers().received().empty());
}

TEST_F(SimBrowsersTest, AnUndecidedBrowserPromptsOnce) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    mac->consent().setAnswer(kChrome, SimAppleEventConsent::kUndecided);
    mac->consent().setPromptDecision(kChrome, SimAppleEventConsent::kGranted);
    EXPECT_EQ(send(javaScript(kChrome, youTubeTab("1", "").url)).output, "ok\n");
    EXPECT_EQ(send(javaScript(kChrome, youTubeTab("1", "").url)).output, "ok\n");
    EXPECT_EQ(mac->consent().prompts(kChrome), 1);
}

TEST_F(SimBrowsersTest, AnUnknownApplicationOrScriptFails) {
    EXPECT_EQ(send(javaScript("com.example.Unknown", "https://youtu.be/x")).status, 1);
    runBrowser(kChrome, "Google Chrome");
    EXPECT_EQ(send("tell application id \"com.google.Chrome\"\n  quit\nend tell").status, 1);
    EXPECT_EQ(browsers().answer({"-l", "JavaScript"}).status, 1);
}

TEST_F(SimBrowsersTest, AKeyReachesOnlyThePlayerOfTheFrontTab) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One"), soundCloudTab("x", "Track")});
    std::int32_t pid = mac->workspace().runningApplications(kChrome).front().processIdentifier;
    browsers().receiveKey(pid, 40, true);
    EXPECT_TRUE(browsers().received().empty()) << "K is not SoundCloud's key";
    browsers().receiveKey(pid, 49, false);
    EXPECT_TRUE(browsers().received().empty()) << "a key-up toggles nothing";
    browsers().receiveKey(pid, 49, true);
    ASSERT_EQ(browsers().received().size(), 1u);
    EXPECT_EQ(browsers().received()[0].targetID, "soundcloud-web");
    EXPECT_TRUE(browsers().tab(kChrome, soundCloudTab("x", "").url)->playing);
}

TEST_F(SimBrowsersTest, ASessionCommandGoesToTheTabWithTheSessionsTitleElseThePlayingOne) {
    runBrowser(kChrome, "Google Chrome",
               {youTubeTab("1", "Intro - YouTube"),
                {soundCloudTab("x", "Track").url, "Track", true},
                youTubeTab("2", "Blue Monday - YouTube")});
    EXPECT_TRUE(browsers().receiveSessionCommand(kChrome, "blue monday", WebCommand::next));
    EXPECT_TRUE(browsers().receiveSessionCommand(kChrome, "Something else", WebCommand::toggle));
    using PlayerCommand = SimBrowsers::PlayerCommand;
    EXPECT_EQ(browsers().received(),
              (std::vector<PlayerCommand>{{kChrome, youTubeTab("2", "").url, "youtube-web",
                                           WebCommand::next, SimBrowsers::Via::session},
                                          {kChrome, soundCloudTab("x", "").url, "soundcloud-web",
                                           WebCommand::toggle, SimBrowsers::Via::session}}));
    EXPECT_FALSE(browsers().tab(kChrome, soundCloudTab("x", "").url)->playing);
    EXPECT_FALSE(browsers().receiveSessionCommand(kChrome, "Something else", WebCommand::toggle))
        << "nothing plays any more";
}

// The simulated pages know their players' controls by their own texts, so
// the application's scripts are checked against them: each of the
// catalogue's snippets presses its control, and a snippet with one selector
// wrong presses nothing.
struct PageScriptCase {
    const char* name;
    bool soundCloud;
    WebCommand command;
    // A selector of the catalogue's snippet and what it is replaced with;
    // none: the catalogue's snippet itself.
    const char* selector = nullptr;
    const char* wrongSelector = nullptr;
};

void PrintTo(const PageScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class SimBrowsersPageScriptTest : public SimBrowsersTest,
                                  public ::testing::WithParamInterface<PageScriptCase> {};

TEST_P(SimBrowsersPageScriptTest, OnlyTheCataloguesOwnSnippetPressesTheControl) {
    const PageScriptCase& c = GetParam();
    const WebPlayerTarget& target =
        c.soundCloud ? WebPlayerRegistry::soundCloud() : WebPlayerRegistry::youTube();
    SimBrowsers::Tab tab = c.soundCloud ? soundCloudTab("x", "Track") : youTubeTab("1", "One");
    runBrowser(kChrome, "Google Chrome", {tab});
    std::string js = target.js(c.command);
    if (c.selector != nullptr) {
        std::size_t at = js.find(c.selector);
        ASSERT_NE(at, std::string::npos) << "the catalogue's snippet changed";
        js.replace(at, std::string_view(c.selector).size(), c.wrongSelector);
    }
    WebTabMatch match{target.id, kChrome, "Google Chrome", tab.url, tab.title};
    auto answer = send(
        WebPlayerController::javaScriptRoute(BrowserDialect::chromium, kChrome, match, target, js));
    EXPECT_EQ(answer.output, "ok\n");
    using PlayerCommand = SimBrowsers::PlayerCommand;
    if (c.selector == nullptr) {
        EXPECT_EQ(browsers().received(),
                  (std::vector<PlayerCommand>{
                      {kChrome, tab.url, target.id, c.command, SimBrowsers::Via::javaScript}}));
        EXPECT_EQ(browsers().tab(kChrome, tab.url)->playing, c.command == WebCommand::toggle);
    } else {
        EXPECT_TRUE(browsers().received().empty());
        EXPECT_FALSE(browsers().tab(kChrome, tab.url)->playing);
        EXPECT_EQ(logs().count("Google Chrome ran JavaScript in " + tab.url +
                               ": no player control found"),
                  1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, SimBrowsersPageScriptTest,
    ::testing::Values(PageScriptCase{"SoundCloudToggle", true, WebCommand::toggle},
                      PageScriptCase{"SoundCloudNext", true, WebCommand::next},
                      PageScriptCase{"SoundCloudPrevious", true, WebCommand::previous},
                      PageScriptCase{"YouTubeToggle", false, WebCommand::toggle},
                      PageScriptCase{"YouTubeNext", false, WebCommand::next},
                      PageScriptCase{"YouTubePrevious", false, WebCommand::previous},
                      PageScriptCase{"SoundCloudToggleWrongCase", true, WebCommand::toggle,
                                     ".playControl", ".PlayControl"},
                      PageScriptCase{"SoundCloudNextIsPrevious", true, WebCommand::next,
                                     ".skipControl__next", ".skipControl__previous_"},
                      PageScriptCase{"YouTubeToggleMisspelt", false, WebCommand::toggle,
                                     ".ytp-play-button", ".ytp-playbutton"},
                      PageScriptCase{"YouTubeNextWithoutItsClass", false, WebCommand::next,
                                     "'.ytp-next-button'", "'ytp-next-button'"}),
    [](const ::testing::TestParamInfo<PageScriptCase>& caseInfo) { return caseInfo.param.name; });

// A key reaches a player only on a page that holds it: a YouTube page that
// plays nothing (the home page, search results) ignores K; on YouTube Music
// and short links every page holds the player.
TEST_F(SimBrowsersTest, AKeyReachesAPlayerOnlyOnAPageThatHoldsIt) {
    struct Case {
        std::string url;
        bool toggles;
    };
    const std::vector<Case> cases{
        {"https://www.youtube.com/", false},
        {"https://www.youtube.com/results?search_query=watch", false},
        {"https://www.youtube.com/watchlater", true},
        {"https://WWW.YouTube.com/watch?v=1", true},
        {"https://music.youtube.com/", true},
        {"https://youtu.be/abc", true},
        {"https://notyoutube.com/watch?v=1", false},
    };
    runBrowser(kChrome, "Google Chrome");
    std::int32_t pid = mac->workspace().runningApplications(kChrome).front().processIdentifier;
    for (const Case& c : cases) {
        browsers().openTab(kChrome, {c.url, "Page", false});
        browsers().receiveKey(pid, 40, true);
        EXPECT_EQ(browsers().tab(kChrome, c.url)->playing, c.toggles) << c.url;
    }
}

// Starting a tab's player by hand (the desktop program's control window):
// the first tab with the URL, in any window; the session then finds it
// playing.
TEST_F(SimBrowsersTest, ATabStartsAndStopsPlayingByHand) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "Intro - YouTube")});
    runBrowser(kSafari, "Safari", {soundCloudTab("x", "Track")});
    std::string url = soundCloudTab("x", "").url;
    EXPECT_FALSE(browsers().setTabPlaying(kChrome, url, true)) << "not a tab of that browser";
    EXPECT_FALSE(browsers().setTabPlaying("com.example.none", url, true));
    ASSERT_TRUE(browsers().setTabPlaying(kSafari, url, true));
    EXPECT_TRUE(browsers().tab(kSafari, url)->playing);
    EXPECT_TRUE(browsers().receiveSessionCommand(kSafari, "Something else", WebCommand::toggle));
    EXPECT_FALSE(browsers().tab(kSafari, url)->playing);

    std::vector<std::string> listed;
    for (const SimBrowsers::ListedTab& t : browsers().allTabs()) {
        listed.push_back(t.browserName + " " + t.tab.title);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Safari Track", "Google Chrome Intro - YouTube"}));
}

}  // namespace
}  // namespace tavlo
