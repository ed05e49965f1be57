#include "web/WebTabScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>

#include "support/FixtureFile.h"
#include "support/LongText.h"
#include "support/WebFixture.h"

namespace tavlo {
namespace {

// ---- The tab-list script ----------------------------------------------------

TEST(WebTabScannerScript, IsTheSystemsTextInEachDialect) {
    EXPECT_EQ(WebTabScanner::scanScript({"com.apple.Safari", BrowserDialect::safari}),
              readFixture("web/tab-list-safari.applescript"));
    EXPECT_EQ(WebTabScanner::scanScript({"com.google.Chrome", BrowserDialect::chromium}),
              readFixture("web/tab-list-chromium.applescript"));
}

// ---- parse -------------------------------------------------------------------

struct Found {
    std::string targetID;
    std::string url;
    std::string title;
    bool operator==(const Found&) const = default;
};

void PrintTo(const Found& f, std::ostream* os) {
    *os << f.targetID << " " << f.url << " [" << f.title << "]";
}

// Long titles are named by placeholders (support/LongText.h): "{limit}", a
// title as long as a line may be, and "{rest}", the title that makes its line
// "https://youtu.be/x\t{rest}" exactly that long.
struct ParseCase {
    const char* name;
    std::string output;
    std::vector<Found> expected;
};

std::string expand(std::string text) {
    const std::size_t limit = LineSplitter::kMaxLineBytes;
    return expandRuns(std::move(text),
                      {{"{limit}", limit, 'T'},
                       {"{rest}", limit - std::string_view("https://youtu.be/x\t").size(), 'T'}});
}

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, KeepsThePlayerTabsInLineOrder) {
    std::vector<Found> found;
    for (const auto& match :
         WebTabScanner::parse(expand(GetParam().output), "com.apple.Safari", "Safari")) {
        EXPECT_EQ(match.browserBundleID, "com.apple.Safari");
        EXPECT_EQ(match.browserName, "Safari");
        found.push_back(Found{match.targetID, match.url, match.title});
    }
    std::vector<Found> expected = GetParam().expected;
    for (auto& tab : expected) {
        tab.title = expand(tab.title);
    }
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    WebTabScanner, Parse,
    ::testing::Values(
        ParseCase{"WatchPageWithTitle",
                  "https://www.youtube.com/watch?v=1\tSong - YouTube\n",
                  {{kYouTube, "https://www.youtube.com/watch?v=1", "Song - YouTube"}}},
        ParseCase{"TrimsSpacesAndTabsButNotLineBreaks",
                  "  https://soundcloud.com/a/b \t \t Title  \r\n",
                  {{kSoundCloud, "https://soundcloud.com/a/b", "Title  \r"}}},
        ParseCase{"NoTabMeansNoTitle",
                  "https://music.youtube.com/",
                  {{kYouTube, "https://music.youtube.com/", ""}}},
        ParseCase{"OnlyTheFirstTabSplits",
                  "https://youtu.be/x\tA\tB\n",
                  {{kYouTube, "https://youtu.be/x", "A\tB"}}},
        ParseCase{"EmptyLinesAreIgnored",
                  "\n\nhttps://youtu.be/x\tT\n\n\n",
                  {{kYouTube, "https://youtu.be/x", "T"}}},
        ParseCase{
            "PagesThatAreNoPlayerPagesAreSkipped",
            "https://www.youtube.com/\tHome\n"
            "https://www.youtube.com/results?search_query=a\tSearch\n"
            "https://www.youtube.com/watchlater\tNot a prefix of a player path\n"
            "https://example.com/watch?v=1\tElsewhere\n"
            "about:blank\tBlank\n"
            "not a url\tJunk\n",
            {{kYouTube, "https://www.youtube.com/watchlater", "Not a prefix of a player path"}}},
        ParseCase{"ALineFeedInATitleSplitsTheRecord",
                  "https://youtu.be/x\tPart one\nPart two\n",
                  {{kYouTube, "https://youtu.be/x", "Part one"}}},
        ParseCase{"ALineOverTheLimitIsSkippedAndTheNextRead",
                  "https://youtu.be/x\t{limit}\nhttps://youtu.be/y\tNext\n",
                  {{kYouTube, "https://youtu.be/y", "Next"}}},
        ParseCase{"ALineAtTheLimitIsRead",
                  "https://youtu.be/x\t{rest}",
                  {{kYouTube, "https://youtu.be/x", "{rest}"}}},
        ParseCase{"BothPlayersInTheOrderListed",
                  "https://www.youtube.com/watch?v=1\tA\nhttps://soundcloud.com/x\tB\n"
                  "https://m.youtube.com/shorts/2\tC\n",
                  {{kYouTube, "https://www.youtube.com/watch?v=1", "A"},
                   {kSoundCloud, "https://soundcloud.com/x", "B"},
                   {kYouTube, "https://m.youtube.com/shorts/2", "C"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(WebTabScannerParse, KeepsRoomForTheTabsKeptNotForTheLinesRead) {
    std::string output(1'000'000, '\n');
    output += "https://youtu.be/x\tT\n";
    auto matches = WebTabScanner::parse(output, "com.apple.Safari", "Safari");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_LT(matches.capacity(), 16u);
}

// ---- bestPerTarget -------------------------------------------------------------

WebTabMatch tab(const std::string& targetID, const std::string& browser, const std::string& url,
                const std::string& title) {
    return WebTabMatch{targetID, browser, browser, url, title};
}

const WebTabMatch kChromeA =
    tab(kYouTube, "com.google.Chrome", "https://youtu.be/a", "Intro - YouTube");
const WebTabMatch kChromeB =
    tab(kYouTube, "com.google.Chrome", "https://youtu.be/b", "Blue Monday - YouTube");
const WebTabMatch kSafariC =
    tab(kYouTube, "com.apple.Safari", "https://youtu.be/c", "Blue Monday (live) - YouTube");
const WebTabMatch kSafariD = tab(kYouTube, "com.apple.Safari", "https://youtu.be/d", "Abc");
const WebTabMatch kChromeSoundCloud =
    tab(kSoundCloud, "com.google.Chrome", "https://soundcloud.com/x", "Track");

struct BestCase {
    const char* name;
    std::vector<WebTabMatch> matches;
    std::optional<std::string> owner;
    std::optional<std::string> parentOwner;
    std::optional<std::string> sessionTitle;
    WebTabMatchMap expected;
};

void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class BestPerTarget : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestPerTarget, ChoosesTheTabMostLikelyPlaying) {
    const auto& c = GetParam();
    EXPECT_EQ(WebTabScanner::bestPerTarget(c.matches, c.owner, c.parentOwner, c.sessionTitle),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WebTabScanner, BestPerTarget,
    ::testing::Values(
        BestCase{"WithoutATitleTheFirstTabOfTheOwnersBrowser",
                 {kChromeA, kChromeB},
                 "com.google.Chrome",
                 std::nullopt,
                 std::nullopt,
                 {{kYouTube, kChromeA}}},
        BestCase{"TitleInTheOwnersBrowserScoresThreeEvenWhenLater",
                 {kSafariC, kChromeA, kChromeB},
                 "com.google.Chrome",
                 std::nullopt,
                 "Blue  MONDAY",
                 {{kYouTube, kChromeB}}},
        BestCase{"TitleElsewhereScoresTwoAndBeatsTheOwnersBrowser",
                 {kChromeA, kSafariC},
                 "com.google.Chrome",
                 std::nullopt,
                 "blue monday (live)",
                 {{kYouTube, kSafariC}}},
        BestCase{"ShortSessionTitleLeavesOnlyTheOwnersBrowser",
                 {kSafariD, kChromeA},
                 "com.google.Chrome",
                 std::nullopt,
                 "Abc",
                 {{kYouTube, kChromeA}}},
        BestCase{"TheParentApplicationCountsAsTheOwner",
                 {kChromeA, kSafariD},
                 "com.apple.WebKit.GPU",
                 "com.apple.Safari",
                 std::nullopt,
                 {{kYouTube, kSafariD}}},
        BestCase{"TiesKeepTheEarlierTab",
                 {kSafariD, kChromeA},
                 std::nullopt,
                 std::nullopt,
                 "nothing like it",
                 {{kYouTube, kSafariD}}},
        BestCase{"OneTabPerPlayer",
                 {kChromeSoundCloud, kChromeA, kChromeB},
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 {{kSoundCloud, kChromeSoundCloud}, {kYouTube, kChromeA}}},
        BestCase{"NothingInNothingOut", {}, "com.google.Chrome", std::nullopt, "Blue Monday", {}}),
    [](const ::testing::TestParamInfo<BestCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// ---- scan, against the simulated browsers ------------------------------------------

class WebTabScannerScan : public WebFixture {};

TEST_F(WebTabScannerScan, WithoutARunningBrowserStartsNoProcess) {
    browsers().addBrowser(kSafari, "Safari");
    mac->workspace().launch("com.example.NotABrowser", "Notes");
    EXPECT_TRUE(scan().empty());
    EXPECT_EQ(osascriptRuns(), 0u);
}

TEST_F(WebTabScannerScan, ReportsThePlayerTabsWithTheBrowsersNameTrimmed) {
    runBrowser(kSafari, "Safari",
               {{" https://www.youtube.com/watch?v=1 ", "  Song - YouTube ", false},
                {"https://www.youtube.com/", "YouTube", false},
                {"https://example.com/", "Elsewhere", false}});
    std::vector<WebTabMatch> expected{
        {kYouTube, kSafari, "Safari", "https://www.youtube.com/watch?v=1", "Song - YouTube"}};
    EXPECT_EQ(scan(), expected);
}

TEST_F(WebTabScannerScan, ABrowserWithoutConsentIsSkippedWithOneLineAndNoProcess) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    runBrowser(kChrome, "Google Chrome", {youTubeTab("2", "Two")});
    mac->consent().setAnswer(kChrome, SimAppleEventConsent::kDenied);

    auto found = scan();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].browserBundleID, kSafari);
    EXPECT_EQ(logs().count("skipping scan of com.google.Chrome: Automation not granted"), 1u);
    EXPECT_EQ(osascriptRuns(), 1u);
}

TEST_F(WebTabScannerScan, ATabListLineOverTheLimitIsSkippedWithOneLine) {
    runBrowser(kSafari, "Safari",
               {youTubeTab("long", std::string(LineSplitter::kMaxLineBytes, 'T')),
                youTubeTab("short", "Short")});
    auto found = scan();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, "Short");
    EXPECT_EQ(logs().messages("web-tab"),
              std::vector<std::string>{"tab list line longer than 4194304 bytes skipped"});
}

TEST_F(WebTabScannerScan, ABrowserReportsAtMostFiftyOneTabs) {
    runBrowser(kChrome, "Google Chrome");
    for (int i = 0; i < 60; ++i) {
        browsers().openTab(kChrome, youTubeTab(std::to_string(i), "Video " + std::to_string(i)));
    }
    auto found = scan();
    ASSERT_EQ(found.size(), 51u);
    EXPECT_EQ(found.back().title, "Video 50");
}

TEST_F(WebTabScannerScan, BrowsersComePlayingFirstThenFrontmostThenInCatalogueOrder) {
    runBrowser(kBrave, "Brave Browser", {youTubeTab("brave", "Brave")});
    runBrowser(kChrome, "Google Chrome", {youTubeTab("chrome", "Chrome")});
    runBrowser(kSafari, "Safari", {youTubeTab("safari", "Safari")});
    runBrowser("com.vivaldi.Vivaldi", "Vivaldi", {youTubeTab("vivaldi", "Vivaldi")});
    mac->workspace().setFrontmost(kBrave);
    setSession("com.vivaldi.Vivaldi", "Vivaldi");
    ASSERT_TRUE(readSession());

    std::vector<std::string> order;
    for (const auto& match : scan()) {
        order.push_back(match.title);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Vivaldi", "Brave", "Safari", "Chrome"}));
}

TEST_F(WebTabScannerScan, BrowsersAnswerInParallelAndOneThatHangsIsCutOffAtTwoSeconds) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "Slow")});
    runBrowser(kChrome, "Google Chrome", {youTubeTab("2", "Stuck")});
    runBrowser(kBrave, "Brave Browser", {youTubeTab("3", "Also slow")});
    browsers().setResponseDelay(kSafari, seconds(1.5));
    browsers().setResponseDelay(kChrome, seconds(30));
    browsers().setResponseDelay(kBrave, seconds(1.5));

    auto found = scan();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].title, "Slow");
    EXPECT_EQ(found[1].title, "Also slow");
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    EXPECT_EQ(logs().count("osascript timed out"), 1u);
}

TEST_F(WebTabScannerScan, ABrowserThatAnswersWithAnErrorContributesNothingAndNoLine) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    // Running and granted, but its scripting dictionary knows no such browser.
    mac->workspace().launch(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, SimAppleEventConsent::kGranted);

    auto found = scan();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(osascriptRuns(), 2u);
    EXPECT_TRUE(logs().messages("web-tab").empty());
}

TEST_F(WebTabScannerScan, WhatAFailedListingPrintedIsIgnored) {
    runBrowser(kSafari, "Safari", {youTubeTab("1", "One")});
    runBrowser(kChrome, "Google Chrome", {youTubeTab("2", "Two")});
    browsers().setListingExitStatus(kChrome, 1);

    auto found = scan();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].browserBundleID, kSafari);
    EXPECT_TRUE(logs().messages("web-tab").empty());
}

struct PlayingCase {
    const char* name;
    std::string owner;
    std::optional<std::string> parent;
    double ageSeconds;  // of the reading that recorded the owner
    std::string first;  // the title of the first tab the scan reports
};

class PlayingBrowser : public WebTabScannerScan,
                       public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(PlayingBrowser, IsScannedFirstWhileItsSessionIsRecent) {
    const PlayingCase& c = GetParam();
    runBrowser(kBrave, "Brave Browser", {youTubeTab("brave", "Brave")});
    runBrowser(kSafari, "Safari", {youTubeTab("safari", "Safari")});
    mac->workspace().setFrontmost(kBrave);
    setSession(c.owner, "Song", c.parent);
    ASSERT_TRUE(readSession());
    rt().advance(seconds(c.ageSeconds));
    auto found = scan();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].title, c.first);
}

INSTANTIATE_TEST_SUITE_P(
    WebTabScanner, PlayingBrowser,
    ::testing::Values(PlayingCase{"FreshOwner", kSafari, std::nullopt, 0, "Safari"},
                      PlayingCase{"FifteenSecondsOld", kSafari, std::nullopt, 15, "Safari"},
                      PlayingCase{"OlderThanFifteenSeconds", kSafari, std::nullopt, 15.001,
                                  "Brave"},
                      // The owner itself is the playing browser, not its parent.
                      PlayingCase{"OnlyTheParentIsTheBrowser", "com.apple.WebKit.GPU",
                                  std::string(kSafari), 0, "Brave"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
