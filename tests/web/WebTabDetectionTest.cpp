#include "web/WebTabDetection.h"

#include <gtest/gtest.h>

#include <ostream>

#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "support/WebFixture.h"

namespace tavlo {
namespace {

// ---- The browser catalogue ----------------------------------------------------

TEST(WebTabDetectionCatalogue, NineteenBrowsersInScanOrderWithTheirDialects) {
    using enum BrowserDialect;
    std::vector<SupportedBrowser> expected{
        {"com.apple.Safari", safari},
        {"com.apple.SafariTechnologyPreview", safari},
        {"com.google.Chrome", chromium},
        {"com.google.Chrome.beta", chromium},
        {"com.google.Chrome.dev", chromium},
        {"com.google.Chrome.canary", chromium},
        {"com.brave.Browser", chromium},
        {"com.brave.Browser.beta", chromium},
        {"com.brave.Browser.nightly", chromium},
        {"com.microsoft.edgemac", chromium},
        {"com.microsoft.edgemac.Beta", chromium},
        {"com.vivaldi.Vivaldi", chromium},
        {"com.operasoftware.Opera", chromium},
        {"com.operasoftware.OperaGX", chromium},
        {"com.pushplaylabs.sidekick", chromium},
        {"ai.perplexity.comet", chromium},
        {"company.thebrowser.Browser", chromium},
        {"company.thebrowser.dia", chromium},
        {"com.kagi.kagimacOS", safari},
    };
    EXPECT_EQ(WebTabDetection::supported(), expected);
}

TEST(WebTabDetectionCatalogue, LookupsAreExact) {
    EXPECT_TRUE(WebTabDetection::isSupported("com.google.Chrome"));
    EXPECT_FALSE(WebTabDetection::isSupported("com.google.chrome"));
    EXPECT_FALSE(WebTabDetection::isSupported(std::nullopt));
    EXPECT_FALSE(WebTabDetection::isSupported("org.mozilla.firefox"));
    EXPECT_EQ(WebTabDetection::dialect("com.kagi.kagimacOS"), BrowserDialect::safari);
    EXPECT_EQ(WebTabDetection::dialect("org.mozilla.firefox"), BrowserDialect::chromium);
}

struct PrioritiseCase {
    const char* name;
    std::optional<std::string> frontmost;
    std::optional<std::string> playing;
    std::vector<std::string> expected;
};

void PrintTo(const PrioritiseCase& c, std::ostream* os) {
    *os << c.name;
}

class Prioritise : public ::testing::TestWithParam<PrioritiseCase> {};

TEST_P(Prioritise, MovesPlayingThenFrontmostToTheFront) {
    std::vector<SupportedBrowser> browsers;
    for (const char* id :
         {"com.apple.Safari", "com.google.Chrome", "com.brave.Browser", "com.vivaldi.Vivaldi"}) {
        browsers.push_back({id, BrowserDialect::chromium});
    }
    std::vector<std::string> order;
    for (const auto& browser :
         WebTabDetection::prioritise(browsers, GetParam().frontmost, GetParam().playing)) {
        order.push_back(browser.bundleID);
    }
    EXPECT_EQ(order, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WebTabDetection, Prioritise,
    ::testing::Values(PrioritiseCase{"NeitherKeepsTheOrder",
                                     std::nullopt,
                                     std::nullopt,
                                     {"com.apple.Safari", "com.google.Chrome", "com.brave.Browser",
                                      "com.vivaldi.Vivaldi"}},
                      PrioritiseCase{"FrontmostFirst",
                                     "com.brave.Browser",
                                     std::nullopt,
                                     {"com.brave.Browser", "com.apple.Safari", "com.google.Chrome",
                                      "com.vivaldi.Vivaldi"}},
                      PrioritiseCase{"PlayingFirstThenFrontmost",
                                     "com.brave.Browser",
                                     "com.vivaldi.Vivaldi",
                                     {"com.vivaldi.Vivaldi", "com.brave.Browser",
                                      "com.apple.Safari", "com.google.Chrome"}},
                      PrioritiseCase{"TheSameBrowserOnce",
                                     "com.google.Chrome",
                                     "com.google.Chrome",
                                     {"com.google.Chrome", "com.apple.Safari", "com.brave.Browser",
                                      "com.vivaldi.Vivaldi"}},
                      PrioritiseCase{"UnknownIdentifiersChangeNothing",
                                     "com.apple.finder",
                                     "com.spotify.client",
                                     {"com.apple.Safari", "com.google.Chrome", "com.brave.Browser",
                                      "com.vivaldi.Vivaldi"}}),
    [](const ::testing::TestParamInfo<PrioritiseCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

class WebTabDetectionTest : public WebFixture {
  protected:
    WebTabMatchMap refresh() {
        return runOffMain(rt(), [] {
            return WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform()));
        });
    }
    std::optional<WebTabMatch> current(const std::string& targetID) {
        return runOffMain(rt(), [&] {
            return WebTabDetection::currentMatch(WebTabDetection::Services::of(platform()),
                                                 targetID);
        });
    }
};

TEST_F(WebTabDetectionTest, RunningBrowsersComeFrontmostFirstThenInCatalogueOrder) {
    mac->workspace().launch(kBrave, "Brave Browser");
    mac->workspace().launch(kChrome, "Google Chrome");
    mac->workspace().launch(kSafari, "Safari");
    mac->workspace().launch("com.apple.finder", "Finder");
    auto order = [] {
        std::vector<std::string> ids;
        for (const auto& b : WebTabDetection::runningSupportedBrowsersFrontmostFirst(
                 *platform().workspace, std::nullopt)) {
            ids.push_back(b.bundleID);
        }
        return ids;
    };
    mac->workspace().setFrontmost("com.apple.finder");
    EXPECT_EQ(order(), (std::vector<std::string>{kSafari, kChrome, kBrave}));
    mac->workspace().setFrontmost(kBrave);
    EXPECT_EQ(order(), (std::vector<std::string>{kBrave, kSafari, kChrome}));
}

TEST_F(WebTabDetectionTest, ABrowsersNameIsTheRunningApplicationsElseItsIdentifier) {
    EXPECT_EQ(WebTabDetection::name(*platform().workspace, kChrome), kChrome);
    mac->workspace().launch(kChrome, "Google Chrome");
    EXPECT_EQ(WebTabDetection::name(*platform().workspace, kChrome), "Google Chrome");
}

// ---- The cache -----------------------------------------------------------------

TEST_F(WebTabDetectionTest, BeforeTheFirstScanTheCacheIsEmptyForAnyWindow) {
    EXPECT_TRUE(WebTabDetection::cachedMatches().empty());
    EXPECT_TRUE(WebTabDetection::cachedMatches(seconds(1e9)).empty());
    EXPECT_EQ(WebTabDetection::cachedMatch(kYouTube), std::nullopt);
    EXPECT_EQ(WebTabDetection::hostingRunningApplication(*platform().workspace, kYouTube),
              std::nullopt);
}

TEST_F(WebTabDetectionTest, AScanIsFreshForTheWindowAndStaysCachedAfter) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    refresh();
    rt().advance(seconds(19));
    EXPECT_EQ(WebTabDetection::cachedMatches(seconds(20)).size(), 1u);
    rt().advance(seconds(1));
    EXPECT_EQ(WebTabDetection::cachedMatches(seconds(20)).size(), 1u) << "exactly 20 s is fresh";
    rt().advance(seconds(0.001));
    EXPECT_TRUE(WebTabDetection::cachedMatches(seconds(20)).empty());
    rt().advance(seconds(0.999));
    EXPECT_TRUE(WebTabDetection::cachedMatches(seconds(20)).empty());
    EXPECT_EQ(WebTabDetection::cachedMatches().size(), 1u);
}

TEST_F(WebTabDetectionTest, SiblingsAreTheOtherPlayerTabsOfTheSameBrowser) {
    runBrowser(kChrome, "Google Chrome",
               {youTubeTab("a", "A"), youTubeTab("b", "B"), soundCloudTab("c", "C"),
                youTubeTab("a", "A again")});
    runBrowser(kSafari, "Safari", {youTubeTab("d", "D")});
    refresh();
    auto chromeTabs = WebTabDetection::cachedMatches(std::string(kChrome));
    ASSERT_EQ(chromeTabs.size(), 4u);
    ASSERT_EQ(chromeTabs[0].title, "A");

    std::vector<std::string> titles;
    for (const auto& sibling : WebTabDetection::siblings(chromeTabs[0])) {
        titles.push_back(sibling.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(WebTabDetection::cachedMatches(std::string(kSafari)).size(), 1u);
}

TEST_F(WebTabDetectionTest, CurrentMatchAnswersFromTheCacheWhileTheBrowserRuns) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    refresh();
    std::size_t scans = osascriptRuns();
    browsers().closeTab(kChrome, youTubeTab("1", "").url);

    auto match = current(kYouTube);
    ASSERT_TRUE(match) << "a cache hit does not check that the tab still exists";
    EXPECT_EQ(match->title, "One");
    EXPECT_EQ(osascriptRuns(), scans);
}

TEST_F(WebTabDetectionTest, CurrentMatchRescansAtOnceWhenTheCachedBrowserQuit) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    runBrowser(kSafari, "Safari", {soundCloudTab("x", "Track")});
    refresh();
    mac->workspace().quit(kChrome);

    EXPECT_EQ(current(kYouTube), std::nullopt);
    EXPECT_EQ(WebTabDetection::cachedMatch(kYouTube), std::nullopt);
    EXPECT_TRUE(WebTabDetection::cachedMatch(kSoundCloud)) << "the whole cache was replaced";
}

TEST_F(WebTabDetectionTest, CurrentMatchWithNothingCachedScansAndFillsTheCache) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    auto match = current(kYouTube);
    ASSERT_TRUE(match);
    EXPECT_EQ(WebTabDetection::cachedMatch(kYouTube), match);
}

TEST_F(WebTabDetectionTest, TheHostingApplicationIsTheCachedTabsBrowserAndNeverScans) {
    mac->workspace().launch(kChrome, "Google Chrome");
    EXPECT_EQ(WebTabDetection::hostingRunningApplication(*platform().workspace, kYouTube),
              std::nullopt);

    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    refresh();
    auto host = WebTabDetection::hostingRunningApplication(*platform().workspace, kYouTube);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->bundleIdentifier, kSafari);

    std::size_t scans = osascriptRuns();
    mac->workspace().quit(kSafari);
    EXPECT_EQ(WebTabDetection::hostingRunningApplication(*platform().workspace, kYouTube),
              std::nullopt);
    EXPECT_EQ(osascriptRuns(), scans);
}

TEST_F(WebTabDetectionTest, AWebTargetIsInstalledAndRunningThroughTheCache) {
    TargetApp youTube = *TargetAppRegistry::app(kYouTube);
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
    EXPECT_FALSE(TargetAppPresence::isInstalled(youTube))
        << "the browser runs, but no scan has seen the tab";
    EXPECT_EQ(TargetAppPresence::runningApplication(youTube), std::nullopt);
    refresh();
    EXPECT_TRUE(TargetAppPresence::isInstalled(youTube));
    ASSERT_TRUE(TargetAppPresence::runningApplication(youTube));
    EXPECT_EQ(TargetAppPresence::runningApplication(youTube)->bundleIdentifier, kChrome);
    EXPECT_FALSE(TargetAppPresence::isInstalled(*TargetAppRegistry::app(kSoundCloud)));
}

TEST_F(WebTabDetectionTest, TheSessionsTabInItsParentBrowserBecomesTheBestTab) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "Earlier - YouTube")});
    runBrowser(
        kSafari, "Safari",
        {youTubeTab("2", "Something else - YouTube"), youTubeTab("3", "Blue Monday - YouTube")});
    mac->workspace().setFrontmost(kChrome);
    setSession("com.apple.WebKit.GPU", "Blue Monday", std::string(kSafari));
    ASSERT_TRUE(readSession());

    refresh();
    auto best = WebTabDetection::cachedMatch(kYouTube);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->title, "Blue Monday - YouTube");
}

TEST_F(WebTabDetectionTest, EveryScanLogsWhatItFound) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One"), soundCloudTab("x", "Two")});
    refresh();
    EXPECT_EQ(logs().count("scan found 2 tab(s): youtube-web@com.google.Chrome [One] | "
                           "soundcloud-web@com.google.Chrome [Two]"),
              1u);
}

// ---- The instance ----------------------------------------------------------------

class WebTabDetectionService : public WebTabDetectionTest {
  protected:
    WebTabDetectionService() {
        runBrowser(kChrome, "Google Chrome", {youTubeTab("1", "One")});
        publishing = detection->published().connect(
            [this](const WebTabMatchMap& matches) { published.push_back(matches); });
    }

    std::shared_ptr<WebTabDetection> detection =
        WebTabDetection::create(WebTabDetection::Services::of(platform()));
    std::vector<WebTabMatchMap> published;
    Connection publishing;
};

TEST_F(WebTabDetectionService, ScansAtStartAndEveryFourSecondsPublishingEachTime) {
    EXPECT_EQ(osascriptRuns(), 0u) << "created stopped";
    detection->start();
    rt().runUntilIdle();
    EXPECT_EQ(osascriptRuns(), 1u);
    rt().advance(seconds(3.9));
    EXPECT_EQ(osascriptRuns(), 1u);
    rt().advance(seconds(0.1));
    EXPECT_EQ(osascriptRuns(), 2u);
    rt().advance(seconds(4));
    EXPECT_EQ(osascriptRuns(), 3u);

    ASSERT_EQ(published.size(), 3u) << "equal results are published too";
    EXPECT_EQ(published[2], published[0]);
    EXPECT_EQ(detection->matches().get(), published[2]);
    EXPECT_EQ(detection->matches().get().at(kYouTube).title, "One");
}

TEST_F(WebTabDetectionService, ARequestWhileAScanIsInFlightIsDropped) {
    browsers().setResponseDelay(kChrome, seconds(1.5));
    detection->scanSoon();
    detection->scanSoon();
    rt().advance(seconds(2));
    EXPECT_EQ(osascriptRuns(), 1u);
    EXPECT_EQ(published.size(), 1u);

    detection->scanSoon();
    rt().advance(seconds(2));
    EXPECT_EQ(osascriptRuns(), 2u) << "once finished, the next request scans";
}

TEST_F(WebTabDetectionService, ATickDuringALongScanIsDroppedNotDeferred) {
    // The first scan waits 2.5 s for consent and 1.9 s for the answer.
    mac->consent().setDelay(kChrome, seconds(2.5));
    browsers().setResponseDelay(kChrome, seconds(1.9));
    detection->start();
    rt().advance(seconds(7.9));
    EXPECT_EQ(osascriptRuns(), 1u);
    EXPECT_EQ(published.size(), 1u);
    rt().advance(seconds(0.1));
    EXPECT_EQ(osascriptRuns(), 2u);
}

TEST_F(WebTabDetectionService, StartingAgainScansAtOnceAndRestartsTheSchedule) {
    detection->start();
    rt().advance(seconds(1));
    detection->start();
    rt().runUntilIdle();
    EXPECT_EQ(osascriptRuns(), 2u);
    rt().advance(seconds(3.5));
    EXPECT_EQ(osascriptRuns(), 2u) << "the first schedule is gone";
    rt().advance(seconds(0.5));
    EXPECT_EQ(osascriptRuns(), 3u);
}

TEST_F(WebTabDetectionService, AfterStopTheScanInFlightStillPublishesAndNoMoreFollow) {
    browsers().setResponseDelay(kChrome, seconds(1));
    detection->start();
    rt().runUntilIdle();
    detection->stop();
    rt().advance(seconds(20));
    EXPECT_EQ(osascriptRuns(), 1u);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].at(kYouTube).title, "One");
}

TEST_F(WebTabDetectionService, ReleasingTheInstanceLetsItsScanFillTheCacheAndPublishNothing) {
    auto publishedAfterRelease = std::make_shared<int>(0);
    Connection counting = detection->published().connect(
        [publishedAfterRelease](const WebTabMatchMap&) { ++*publishedAfterRelease; });
    browsers().setResponseDelay(kChrome, seconds(1));
    detection->scanSoon();
    rt().runUntilIdle();
    detection.reset();
    EXPECT_DOUBLE_EQ(elapsed(), 1.0) << "released once its scan had finished";
    rt().advance(seconds(5));
    EXPECT_EQ(*publishedAfterRelease, 0);
    EXPECT_TRUE(WebTabDetection::cachedMatch(kYouTube));
}

}  // namespace
}  // namespace tavlo
