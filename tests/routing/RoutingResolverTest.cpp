#include "routing/RoutingResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <vector>

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimWorkspace.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "support/SimFixture.h"
#include "web/WebTabDetection.h"

namespace tavlo {
namespace {

constexpr const char* kChrome = "com.google.Chrome";
constexpr const char* kSafari = "com.apple.Safari";

WebTabMatch youTubeTab(std::string title, std::string browser = kChrome) {
    return WebTabMatch{"youtube-web", std::move(browser), "Browser",
                       "https://www.youtube.com/watch?v=b1", std::move(title)};
}
WebTabMatch soundCloudTab(std::string title, std::string browser = kChrome) {
    return WebTabMatch{"soundcloud-web", std::move(browser), "Browser",
                       "https://soundcloud.com/artist/track", std::move(title)};
}
WebTabMatchMap tabs(std::vector<WebTabMatch> matches) {
    WebTabMatchMap map;
    for (auto& match : matches) {
        map.emplace(match.targetID, std::move(match));
    }
    return map;
}

const WebTabMatch kBlueMondayOnYouTube = youTubeTab("Blue Monday - New Order - YouTube");
const WebTabMatch kKarmaPoliceOnSoundCloud = soundCloudTab("Karma Police by Radiohead");

// ---- targetID -----------------------------------------------------------------

struct TargetCase {
    const char* name;
    std::string owner;
    std::optional<std::string> title;
    std::vector<WebTabMatch> tabs;
    std::optional<std::string> expected;
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

class TargetForOwner : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetForOwner, NamesTheTarget) {
    const auto& c = GetParam();
    EXPECT_EQ(RoutingResolver::targetID(c.owner, c.title, tabs(c.tabs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RoutingResolver, TargetForOwner,
    ::testing::Values(
        TargetCase{"NativeOwner", "com.spotify.client", "Song", {}, "spotify"},
        TargetCase{"NativeOwnerWithoutTitle", "com.apple.Music", std::nullopt, {}, "music"},
        TargetCase{"NativeHelperProcess", "com.spotify.client.helper", "Song", {}, "spotify"},
        TargetCase{"NativeNearMiss", "com.spotify.clientx", "Song", {}, std::nullopt},
        TargetCase{"NativeOtherCase", "com.Spotify.client", "Song", {}, std::nullopt},
        TargetCase{"UnknownOwner", "com.example.Player", "Song", {}, std::nullopt},
        TargetCase{"EmptyOwner", "", "Song", {}, std::nullopt},
        // Tabs of a browser that does not own the session are not candidates.
        TargetCase{
            "TabsOfAnotherBrowser", kSafari, "Blue Monday", {kBlueMondayOnYouTube}, std::nullopt},
        TargetCase{"TabsOfANearMissBrowser",
                   "com.google.Chromeium",
                   "Blue Monday",
                   {kBlueMondayOnYouTube},
                   std::nullopt},
        // A lone candidate has no siblings and owns the session whatever the titles.
        TargetCase{"OneTabWhateverTheTitle",
                   kChrome,
                   "Something else entirely",
                   {kBlueMondayOnYouTube},
                   "youtube-web"},
        TargetCase{
            "OneTabWithoutTitle", kChrome, std::nullopt, {kBlueMondayOnYouTube}, "youtube-web"},
        TargetCase{"OneTabOwnedByAHelper",
                   "com.google.Chrome.helper",
                   "x",
                   {kBlueMondayOnYouTube},
                   "youtube-web"},
        // Two candidates: the titles decide.
        TargetCase{"TwoTabsNeitherTitleMatches",
                   kChrome,
                   "Bohemian Rhapsody",
                   {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                   std::nullopt},
        TargetCase{"TwoTabsSoundCloudTitleMatches",
                   kChrome,
                   "karma  police",
                   {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                   "soundcloud-web"},
        TargetCase{"TwoTabsYouTubeTitleMatches",
                   kChrome,
                   "Blue Monday",
                   {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                   "youtube-web"},
        TargetCase{"TwoTabsNoSessionTitle",
                   kChrome,
                   std::nullopt,
                   {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                   std::nullopt},
        TargetCase{"TwoTabsShortSessionTitle",
                   kChrome,
                   "Blu",
                   {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                   std::nullopt},
        // Only the owner's browser's tabs are siblings: a tab elsewhere does
        // not make the lone Chrome tab uncertain.
        TargetCase{"SiblingsOnlyFromTheOwnersBrowser",
                   kChrome,
                   "Bohemian Rhapsody",
                   {kBlueMondayOnYouTube, soundCloudTab("Karma Police", kSafari)},
                   "youtube-web"},
        // Both titles contain the session's: the order of the keys decides,
        // SoundCloud's before YouTube's.
        TargetCase{"BothTitlesMatchGivesTheFirstInKeyOrder",
                   kChrome,
                   "Radiohead",
                   {youTubeTab("Radiohead live"), soundCloudTab("Radiohead - Creep")},
                   "soundcloud-web"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RoutingResolverTargetID, NativePlayersAreIgnoredWhileTheOwnersTabsAreUndecided) {
    // Tabs whose browser covers the owner exist but the titles decide nothing:
    // the answer is none, even though a native player covers the owner too.
    auto undecided = tabs({youTubeTab("Blue Monday", "com.spotify.client"),
                           soundCloudTab("Karma Police", "com.spotify.client")});
    EXPECT_EQ(RoutingResolver::targetID("com.spotify.client", "Creep", undecided), std::nullopt);
    EXPECT_EQ(RoutingResolver::targetID("com.spotify.client", "Creep", {}), "spotify");
}

TEST(RoutingResolverTargetID, SameUrlIsNoSibling) {
    // The same page open for both players' keys is judged as one tab.
    WebTabMatch first = kBlueMondayOnYouTube;
    WebTabMatch second = kBlueMondayOnYouTube;
    second.targetID = "soundcloud-web";
    second.title = "Unrelated";
    EXPECT_EQ(RoutingResolver::targetID(kChrome, "Nothing alike", tabs({first, second})),
              "soundcloud-web");
}

TEST(RoutingResolverFollowed, NeedsAnOwner) {
    auto chrome = tabs({kBlueMondayOnYouTube});
    EXPECT_EQ(RoutingResolver::followedFromSession(std::nullopt, "Blue Monday", chrome),
              std::nullopt);
    EXPECT_EQ(RoutingResolver::followedFromSession(std::string(kChrome), "Blue Monday", chrome),
              "youtube-web");
    EXPECT_EQ(
        RoutingResolver::followedFromSession(std::string("org.videolan.vlc"), std::nullopt, chrome),
        "vlc");
}

// ---- resolve ------------------------------------------------------------------

struct ResolveCase {
    const char* name;
    std::optional<std::string> owner;
    std::optional<std::string> title;
    bool isPlaying;
    std::vector<WebTabMatch> tabs;
    std::optional<std::string> lastResolved;
    std::optional<std::string> defaultID;
    std::vector<std::string> running;  // ids isAvailable answers true for
    std::optional<std::string> expected;
    friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, TakesTheFirstRuleThatYieldsAnId) {
    const auto& c = GetParam();
    std::vector<std::string> asked;
    auto isAvailable = [&](const std::string& id) {
        asked.push_back(id);
        return std::find(c.running.begin(), c.running.end(), id) != c.running.end();
    };
    EXPECT_EQ(RoutingResolver::resolve(c.owner, c.title, c.isPlaying, tabs(c.tabs), c.lastResolved,
                                       c.defaultID, isAvailable),
              c.expected);
    // Only the last resolved id is ever put to the availability test.
    for (const auto& id : asked) {
        EXPECT_EQ(std::optional<std::string>(id), c.lastResolved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RoutingResolver, Resolve,
    ::testing::Values(ResolveCase{"OwnerWins",
                                  "com.spotify.client",
                                  "Song",
                                  true,
                                  {},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "spotify"},
                      ResolveCase{"PausedOwnerIsFollowedToo",
                                  "com.spotify.client",
                                  "Song",
                                  false,
                                  {},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "spotify"},
                      ResolveCase{"NoOwnerLastRunning",
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  {},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "tidal"},
                      ResolveCase{"NoOwnerLastNotRunning",
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  {},
                                  "tidal",
                                  "music",
                                  {},
                                  "music"},
                      ResolveCase{"NoOwnerNoLast",
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  {},
                                  std::nullopt,
                                  "music",
                                  {"tidal"},
                                  "music"},
                      ResolveCase{"UnknownOwnerFallsBack",
                                  "com.example.Player",
                                  "Song",
                                  true,
                                  {},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "tidal"},
                      ResolveCase{"UndecidedTabsFallBackToLast",
                                  kChrome,
                                  "Bohemian Rhapsody",
                                  true,
                                  {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "tidal"},
                      ResolveCase{"UndecidedTabsFallBackToDefault",
                                  kChrome,
                                  "Bohemian Rhapsody",
                                  true,
                                  {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                                  "tidal",
                                  "music",
                                  {},
                                  "music"},
                      ResolveCase{"DecidedTabWins",
                                  kChrome,
                                  "Karma Police",
                                  true,
                                  {kBlueMondayOnYouTube, kKarmaPoliceOnSoundCloud},
                                  "tidal",
                                  "music",
                                  {"tidal"},
                                  "soundcloud-web"},
                      ResolveCase{"EverythingAbsent",
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  {},
                                  std::nullopt},
                      ResolveCase{"NothingButAStaleLast",
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  {},
                                  "tidal",
                                  std::nullopt,
                                  {},
                                  std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- needsTabRefresh -----------------------------------------------------------

struct RefreshCase {
    const char* name;
    std::optional<std::string> owner;
    std::vector<WebTabMatch> tabs;
    bool expected;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
};

class NeedsTabRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(NeedsTabRefresh, WhenABrowserPlaysWithoutAKnownTab) {
    const auto& c = GetParam();
    EXPECT_EQ(RoutingResolver::needsTabRefresh(c.owner, tabs(c.tabs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RoutingResolver, NeedsTabRefresh,
    ::testing::Values(
        RefreshCase{"NoOwner", std::nullopt, {}, false},
        RefreshCase{"NativeOwnerNoTabs", "com.spotify.client", {}, false},
        RefreshCase{"NativeOwnerWithTabs", "com.spotify.client", {kBlueMondayOnYouTube}, false},
        RefreshCase{"BrowserNoTabs", kChrome, {}, true},
        RefreshCase{"BrowserWithItsTab", kChrome, {kBlueMondayOnYouTube}, false},
        RefreshCase{"BrowserWithTabsElsewhere", kSafari, {kBlueMondayOnYouTube}, true},
        // A helper's identifier is no catalogue browser of its own.
        RefreshCase{"HelperOfABrowser", "com.google.Chrome.helper", {kBlueMondayOnYouTube}, false},
        RefreshCase{"HelperOfABrowserNoTabs", "com.google.Chrome.helper", {}, false},
        RefreshCase{"OtherCaseIsNoBrowser", "com.google.chrome", {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- isAvailable --------------------------------------------------------------

class RoutingResolverAvailability : public SimFixture {};

TEST_F(RoutingResolverAvailability, AsksTheSystemAfreshEachTime) {
    EXPECT_FALSE(RoutingResolver::isAvailable("tidal"));
    mac->workspace().launch("com.tidal.desktop", "TIDAL");
    EXPECT_TRUE(RoutingResolver::isAvailable("tidal"));
    mac->workspace().quit("com.tidal.desktop");
    EXPECT_FALSE(RoutingResolver::isAvailable("tidal"));
}

TEST_F(RoutingResolverAvailability, UnknownIdsAndSentinelsAreNeverAvailable) {
    // Even an application that runs under such a name does not count.
    mac->workspace().launch("auto", "auto");
    for (const char* id : {"auto", "none", "", "Spotify", "com.spotify.client"}) {
        EXPECT_FALSE(RoutingResolver::isAvailable(id)) << id;
    }
}

TEST_F(RoutingResolverAvailability, WebPlayerIsAvailableWhileTheBrowserOfItsCachedTabRuns) {
    mac->browsers().addBrowser(kChrome, "Google Chrome");
    mac->workspace().launch(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, SimAppleEventConsent::kGranted);
    mac->browsers().openTab(kChrome, {"https://www.youtube.com/watch?v=b1", "Blue Monday", true});
    // No scan has seen the tab yet.
    EXPECT_FALSE(RoutingResolver::isAvailable("youtube-web"));

    // A scan blocks, so it runs off the main thread.
    std::atomic<bool> scanned{false};
    SerialQueue queue("test.scan");
    queue.async([&] {
        WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform()));
        MainQueue::shared().async([&] { scanned = true; });
    });
    ASSERT_TRUE(rt().runUntil([&] { return scanned.load(); }, seconds(30)));
    EXPECT_TRUE(RoutingResolver::isAvailable("youtube-web"));
    EXPECT_FALSE(RoutingResolver::isAvailable("soundcloud-web"));

    mac->workspace().quit(kChrome);
    EXPECT_FALSE(RoutingResolver::isAvailable("youtube-web"));
}

}  // namespace
}  // namespace tavlo
