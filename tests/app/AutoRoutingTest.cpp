// Automatic routing end to end: media keys through the simulated taps, the
// session from the simulated now-playing helper, tabs from simulated browsers.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppCoordinator.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimProcessLauncher.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimWorkspace.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "control/MusicAppController.h"
#include "keys/MediaKeyTap.h"
#include "settings/Preferences.h"
#include "support/AutoRoutingProbe.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using KeyPhase = SimEventTapService::KeyPhase;
using Session = SimNowPlaying::Session;

const std::string kSpotifyBundleID = "com.spotify.client";
const std::string kTidalBundleID = "com.tidal.desktop";
const std::string kVlcBundleID = "org.videolan.vlc";
const std::string kChromeBundleID = "com.google.Chrome";
const std::string kSafariBundleID = "com.apple.Safari";
constexpr const char* kPerl = "/usr/bin/perl";

const SimBrowsers::Tab kBlueMonday{"https://www.youtube.com/watch?v=FYH8DsU2WCk",
                                   "Blue Monday - New Order - YouTube", true};
const SimBrowsers::Tab kKarmaPolice{"https://soundcloud.com/radiohead/karma-police",
                                    "Karma Police by Radiohead | Listen online for free", false};

Session session(std::string owner, std::string title,
                std::optional<std::string> parent = std::nullopt) {
    Session s;
    s.ownerBundleID = std::move(owner);
    s.parentBundleID = std::move(parent);
    s.title = std::move(title);
    s.playing = true;
    return s;
}

std::string routedTo(const std::string& name, const std::string& owner) {
    return "auto: routing to " + name + " (owner=" + owner + ")";
}

// A coordinator in automatic mode on the simulated Mac, its tap running.
class AutoRoutingTest : public SimFixture {
  protected:
    AutoRoutingTest() { mac->accessibility().setTrusted(true); }
    ~AutoRoutingTest() override {
        if (coordinator) {
            coordinator->tap().stop();
        }
        rt().runUntilIdle();
    }

    void install(const std::string& bundleID, const std::string& name) {
        mac->workspace().install(bundleID, name);
    }
    void launch(const std::string& bundleID, const std::string& name) {
        install(bundleID, name);
        mac->workspace().launch(bundleID, name);
    }
    // A running browser whose Automation consent is granted, with its tabs.
    void browser(const std::string& bundleID, const std::string& name,
                 const std::vector<SimBrowsers::Tab>& tabs) {
        mac->browsers().addBrowser(bundleID, name);
        mac->workspace().launch(bundleID, name);
        mac->consent().setAnswer(bundleID, SimAppleEventConsent::kGranted);
        for (const auto& tab : tabs) {
            mac->browsers().openTab(bundleID, tab);
        }
    }
    void playing(std::optional<Session> s) { mac->nowPlaying().setSession(std::move(s)); }

    void startAutomatic() {
        Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));
        coordinator = AppCoordinator::make(platform());
        coordinator->start();
        logs().clear();
    }

    // Presses and releases `key`, waits for its command to finish, then
    // settles what the command started (a web controller's background
    // reading, say); no more virtual time passes than the command takes.
    void press(MediaKey key) {
        mac->eventTaps().inject(SimEventTapService::mediaKeyEvent(key, KeyPhase::down));
        mac->eventTaps().inject(SimEventTapService::mediaKeyEvent(key, KeyPhase::up));
        drainCommands();
        rt().runUntilIdle();
    }
    void drainCommands() {
        auto done = std::make_shared<std::atomic<bool>>(false);
        coordinator->commandQueue().async(
            [done] { MainQueue::shared().async([done] { *done = true; }); });
        ASSERT_TRUE(rt().runUntil([&] { return done->load(); }, seconds(30)));
    }
    // The decision the last press took, as long as it is fresh.
    std::shared_ptr<MusicAppController> lastDecision() {
        return AutoRoutingProbe::autoController(*coordinator);
    }

    // How often automatic routing resolved afresh.
    std::size_t resolutions() {
        std::size_t n = 0;
        for (const auto& message : logs().messages("coordinator")) {
            if (message.starts_with("auto: routing to ") || message == "auto: nothing resolved") {
                ++n;
            }
        }
        return n;
    }
    // One-shot readings of the now-playing helper so far.
    std::size_t adapterReadings() {
        std::size_t n = 0;
        for (const auto& launch : mac->processes().launches(kPerl)) {
            for (const auto& argument : launch.arguments) {
                n += argument == "get" ? 1 : 0;
            }
        }
        return n;
    }
    // Tab-list scripts the browsers were sent: one per browser and scan.
    std::size_t tabListScripts() {
        std::size_t n = 0;
        for (const auto& script : mac->browsers().scripts()) {
            n += script.kind == SimBrowsers::ScriptKind::tabList ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> selectorsReceivedBy(const std::string& bundleID) const {
        std::vector<std::string> selectors;
        for (const auto& event : mac->scriptingBridge().receivedBy(bundleID)) {
            selectors.push_back(event.selector);
        }
        return selectors;
    }
    // Commands the web player controllers carried out for `targetID`, by any
    // route (the session's own command, JavaScript in the tab, a key).
    std::size_t webCommandsFor(const std::string& targetID) {
        std::size_t n = 0;
        for (const auto& message : logs().messages("web-tab")) {
            n += message.starts_with("route=") && message.ends_with(" target=" + targetID) ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<AppCoordinator> coordinator;
};

// ---- Whose session the keys follow ------------------------------------------

struct OwnerCase {
    const char* name;
    Session session;
    std::string expectedLine;
    friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class AutoRoutingOwner : public AutoRoutingTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(AutoRoutingOwner, SessionOwnerDecidesTheTarget) {
    // TIDAL is running and was chosen last time; Spotify is installed first.
    launch(kSpotifyBundleID, "Spotify");
    launch(kTidalBundleID, "TIDAL");
    Preferences::setLastResolvedTargetID("tidal");
    playing(GetParam().session);
    startAutomatic();

    // The first press reads the session; the second, past the reuse window,
    // takes the owner that reading recorded.
    press(MediaKey::playPause);
    rt().advance(seconds(2.5));
    press(MediaKey::playPause);
    EXPECT_EQ(logs().count(GetParam().expectedLine), 2u);
    EXPECT_EQ(resolutions(), 2u);
    EXPECT_EQ(adapterReadings(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    AutoRouting, AutoRoutingOwner,
    ::testing::Values(
        OwnerCase{"OwnBundle", session(kSpotifyBundleID, "Song 2"),
                  routedTo("Spotify", kSpotifyBundleID)},
        // A helper process that the source does not map to its parent.
        OwnerCase{"HelperProcess", session(kSpotifyBundleID + ".helper", "Song 2"),
                  routedTo("Spotify", kSpotifyBundleID + ".helper")},
        // The source names the parent: the parent is the owner.
        OwnerCase{"ParentNamed", session("com.example.AudioService", "Song 2", kSpotifyBundleID),
                  routedTo("Spotify", kSpotifyBundleID)},
        // A near miss covers nobody: the last resolved target, still running.
        OwnerCase{"NearMissFallsBackToTheLastTarget", session("com.spotify.clientx", "Song 2"),
                  routedTo("TIDAL", "com.spotify.clientx")},
        OwnerCase{"UnknownOwnerFallsBackToTheLastTarget", session("com.example.Radio", "News"),
                  routedTo("TIDAL", "com.example.Radio")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutoRoutingTest, NativeOwnerReceivesEveryKeyAsCommands) {
    launch(kSpotifyBundleID, "Spotify");
    playing(session(kSpotifyBundleID, "Song 2"));
    startAutomatic();

    press(MediaKey::playPause);
    rt().advance(seconds(0.5));
    press(MediaKey::next);
    EXPECT_EQ(selectorsReceivedBy(kSpotifyBundleID),
              (std::vector<std::string>{"playpause", "nextTrack"}));
    EXPECT_EQ(Preferences::lastResolvedTargetID(), "spotify");
}

TEST_F(AutoRoutingTest, BrowserWithOnePlayerTabGetsTheKeys) {
    launch(kSpotifyBundleID, "Spotify");
    // The tab's title has nothing to do with the session's: a lone tab owns
    // it. The browser's media process plays; the source names the browser.
    browser(kSafariBundleID, "Safari", {kBlueMonday});
    playing(session("com.apple.WebKit.GPU", "Something else", kSafariBundleID));
    startAutomatic();

    press(MediaKey::playPause);
    rt().advance(seconds(2.5));
    press(MediaKey::playPause);
    EXPECT_EQ(logs().count(routedTo("YouTube", kSafariBundleID)), 2u);
    EXPECT_EQ(webCommandsFor("youtube-web"), 2u);
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
    EXPECT_EQ(Preferences::lastResolvedTargetID(), "youtube-web");
}

struct TwoTabsCase {
    const char* name;
    std::string sessionTitle;
    bool tidalRuns;
    std::string expectedLine;
    friend void PrintTo(const TwoTabsCase& c, std::ostream* os) { *os << c.name; }
};

class AutoRoutingTwoTabs : public AutoRoutingTest,
                           public ::testing::WithParamInterface<TwoTabsCase> {};

TEST_P(AutoRoutingTwoTabs, AreToldApartByTheSessionTitle) {
    install(kSpotifyBundleID, "Spotify");
    install(kTidalBundleID, "TIDAL");
    if (GetParam().tidalRuns) {
        mac->workspace().launch(kTidalBundleID, "TIDAL");
    }
    Preferences::setLastResolvedTargetID("tidal");
    browser(kChromeBundleID, "Google Chrome", {kBlueMonday, kKarmaPolice});
    playing(session(kChromeBundleID, GetParam().sessionTitle));
    startAutomatic();

    press(MediaKey::next);
    EXPECT_EQ(logs().count(GetParam().expectedLine), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    AutoRouting, AutoRoutingTwoTabs,
    ::testing::Values(TwoTabsCase{"SoundCloudTitle", "Karma Police", true,
                                  routedTo("SoundCloud", kChromeBundleID)},
                      TwoTabsCase{"YouTubeTitle", "blue  monday", true,
                                  routedTo("YouTube", kChromeBundleID)},
                      // Neither title decides: the last target while it runs, else the
                      // first installed player.
                      TwoTabsCase{"NoTitleMatchesLastRunning", "Bohemian Rhapsody", true,
                                  routedTo("TIDAL", kChromeBundleID)},
                      TwoTabsCase{"NoTitleMatchesLastNotRunning", "Bohemian Rhapsody", false,
                                  routedTo("Spotify", kChromeBundleID)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutoRoutingTest, TwoTabsMatchingTitleSendsToThatTab) {
    browser(kChromeBundleID, "Google Chrome", {kBlueMonday, kKarmaPolice});
    playing(session(kChromeBundleID, "Karma Police"));
    startAutomatic();

    press(MediaKey::playPause);
    EXPECT_EQ(webCommandsFor("soundcloud-web"), 1u);
    EXPECT_EQ(webCommandsFor("youtube-web"), 0u);
}

// ---- Nothing playing ----------------------------------------------------------

TEST_F(AutoRoutingTest, AbsentOwnerFollowsTheLastTargetOnlyWhileItRuns) {
    install(kSpotifyBundleID, "Spotify");
    launch(kTidalBundleID, "TIDAL");
    Preferences::setLastResolvedTargetID("tidal");
    startAutomatic();

    press(MediaKey::next);
    EXPECT_EQ(logs().count(routedTo("TIDAL", "none")), 1u);
    EXPECT_EQ(mac->keyEvents().posted().size(), 2u);  // TIDAL's next: a down and an up

    mac->workspace().quit(kTidalBundleID);
    rt().advance(seconds(2.5));
    press(MediaKey::next);
    // The first installed player, which does not run: next does nothing.
    EXPECT_EQ(logs().count(routedTo("Spotify", "none")), 1u);
    EXPECT_EQ(Preferences::lastResolvedTargetID(), "spotify");
    EXPECT_EQ(logs().count("Launching Spotify"), 0u);
    EXPECT_EQ(mac->keyEvents().posted().size(), 2u);
    EXPECT_FALSE(mac->workspace().isRunning(kSpotifyBundleID));
}

TEST_F(AutoRoutingTest, NothingPlayingPlayPauseOpensTheFirstInstalledPlayer) {
    install(kVlcBundleID, "VLC");
    install(kSpotifyBundleID, "Spotify");
    startAutomatic();

    press(MediaKey::next);
    EXPECT_EQ(logs().count(routedTo("Spotify", "none")), 1u);
    EXPECT_FALSE(mac->workspace().isRunning(kSpotifyBundleID));

    press(MediaKey::playPause);
    EXPECT_EQ(logs().count("Launching Spotify"), 1u);
    EXPECT_TRUE(mac->workspace().isRunning(kSpotifyBundleID));
    // Opened, not played.
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
}

TEST_F(AutoRoutingTest, NothingResolvableLeavesPlayPauseToTheDefaultLaunch) {
    startAutomatic();

    press(MediaKey::next);
    press(MediaKey::playPause);
    EXPECT_EQ(logs().count("auto: nothing resolved"), 2u);
    EXPECT_TRUE(mac->workspace().opened().empty());
    // Nothing is remembered, so every press resolves afresh.
    EXPECT_EQ(Preferences::lastResolvedTargetID(), std::nullopt);
}

TEST_F(AutoRoutingTest, DefaultLaunchOpensAPlayerThatAppearedMeanwhile) {
    startAutomatic();
    AutoRoutingProbe::launchDefaultPlayer(*coordinator);
    EXPECT_TRUE(mac->workspace().opened().empty());
    EXPECT_EQ(logs().count("auto: nothing playing, launching Spotify"), 0u);

    install(kTidalBundleID, "TIDAL");
    install(kSpotifyBundleID, "Spotify");
    AutoRoutingProbe::launchDefaultPlayer(*coordinator);
    EXPECT_EQ(logs().count("auto: nothing playing, launching Spotify"), 1u);
    ASSERT_EQ(mac->workspace().opened().size(), 1u);
    EXPECT_EQ(mac->workspace().opened().front().target, "/Applications/Spotify.app");
}

// ---- What one resolution costs -----------------------------------------------

struct GapCase {
    const char* name;
    double gap;
    std::size_t resolutions;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class AutoRoutingReuse : public AutoRoutingTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(AutoRoutingReuse, DecisionHoldsForTwoSeconds) {
    launch(kSpotifyBundleID, "Spotify");
    playing(session(kSpotifyBundleID, "Song 2"));
    startAutomatic();

    press(MediaKey::next);
    // A reused decision writes nothing.
    Preferences::setLastResolvedTargetID("vlc");
    rt().advance(seconds(GetParam().gap));
    press(MediaKey::next);

    EXPECT_EQ(resolutions(), GetParam().resolutions);
    EXPECT_EQ(Preferences::lastResolvedTargetID(), GetParam().resolutions == 1 ? "vlc" : "spotify");
    EXPECT_EQ(selectorsReceivedBy(kSpotifyBundleID),
              (std::vector<std::string>{"nextTrack", "nextTrack"}));
    // The owner recorded by the first reading answers the second resolution.
    EXPECT_EQ(adapterReadings(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AutoRouting, AutoRoutingReuse,
                         ::testing::Values(GapCase{"OneAndAHalfSeconds", 1.5, 1},
                                           GapCase{"ExactlyTwoSeconds", 2.0, 1},
                                           GapCase{"TwoAndAHalfSeconds", 2.5, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutoRoutingTest, BurstOfPressesCostsOneAdapterReading) {
    launch(kSpotifyBundleID, "Spotify");
    playing(session(kSpotifyBundleID, "Song 2"));
    startAutomatic();

    for (int i = 0; i < 5; ++i) {
        press(MediaKey::next);
        rt().advance(seconds(0.4));
    }
    EXPECT_EQ(resolutions(), 1u);
    EXPECT_EQ(adapterReadings(), 1u);
    EXPECT_EQ(selectorsReceivedBy(kSpotifyBundleID).size(), 5u);
}

TEST_F(AutoRoutingTest, BurstOfPressesCostsOneScan) {
    // The browser plays, but no scan has seen its tab yet: the first press
    // rescans; the others reuse the decision. (The web controller runs the
    // helper itself, so only scans are counted here.)
    browser(kChromeBundleID, "Google Chrome", {kBlueMonday});
    playing(session(kChromeBundleID, "Blue Monday"));
    startAutomatic();

    for (int i = 0; i < 5; ++i) {
        press(MediaKey::next);
        rt().advance(seconds(0.4));
    }
    EXPECT_EQ(resolutions(), 1u);
    EXPECT_EQ(tabListScripts(), 1u);
    EXPECT_EQ(webCommandsFor("youtube-web"), 5u);
}

TEST_F(AutoRoutingTest, RecordedOwnerSparesTheHelperForFifteenSeconds) {
    launch(kSpotifyBundleID, "Spotify");
    playing(session(kSpotifyBundleID, "Song 2"));
    startAutomatic();

    press(MediaKey::next);  // reads the session
    EXPECT_EQ(adapterReadings(), 1u);
    rt().advance(seconds(15) - (now() - start));
    press(MediaKey::next);  // the owner seen 15 s ago still counts
    EXPECT_EQ(adapterReadings(), 1u);
    rt().advance(seconds(2.5));
    press(MediaKey::next);  // now it is too old
    EXPECT_EQ(adapterReadings(), 2u);
    EXPECT_EQ(resolutions(), 3u);
}

TEST_F(AutoRoutingTest, SilentHelperLeavesTheSessionUnknown) {
    install(kSpotifyBundleID, "Spotify");
    playing(session(kTidalBundleID, "Song 2"));
    mac->nowPlaying().setResponsive(false);
    startAutomatic();

    press(MediaKey::next);
    EXPECT_EQ(logs().count("adapter sync run timed out"), 1u);
    EXPECT_EQ(logs().count(routedTo("Spotify", "none")), 1u);
    EXPECT_NEAR(elapsed(), 1.5, 0.1);
}

TEST_F(AutoRoutingTest, TabsAreRescannedOnlyWhenThePlayingBrowserHasNone) {
    browser(kChromeBundleID, "Google Chrome", {kBlueMonday});
    browser(kSafariBundleID, "Safari", {});
    playing(session(kChromeBundleID, "Blue Monday"));
    startAutomatic();

    press(MediaKey::next);
    EXPECT_EQ(tabListScripts(), 2u);  // one scan of both browsers

    // The cache knows Chrome's tab: no rescan.
    rt().advance(seconds(2.5));
    press(MediaKey::next);
    EXPECT_EQ(tabListScripts(), 2u);

    // Safari plays now, and no scan saw a tab of it. (The owner recorded
    // while Chrome played is trusted for 15 s.)
    playing(session(kSafariBundleID, "Karma Police"));
    rt().advance(seconds(16));
    mac->browsers().openTab(kSafariBundleID, kKarmaPolice);
    press(MediaKey::next);
    EXPECT_EQ(tabListScripts(), 4u);
    EXPECT_EQ(logs().count(routedTo("SoundCloud", kSafariBundleID)), 1u);
}

// ---- Controllers ---------------------------------------------------------------

TEST_F(AutoRoutingTest, OneControllerPerTargetForTheWholeRun) {
    launch(kSpotifyBundleID, "Spotify");
    launch(kTidalBundleID, "TIDAL");
    playing(session(kSpotifyBundleID, "Song 2"));
    startAutomatic();

    press(MediaKey::next);
    auto spotify = lastDecision();
    ASSERT_NE(spotify, nullptr);
    EXPECT_EQ(spotify->targetApp().id, "spotify");

    playing(session(kTidalBundleID, "Song 3"));
    rt().advance(seconds(20));
    press(MediaKey::next);
    auto tidal = lastDecision();
    ASSERT_NE(tidal, nullptr);
    EXPECT_EQ(tidal->targetApp().id, "tidal");

    playing(session(kSpotifyBundleID, "Song 4"));
    rt().advance(seconds(20));
    press(MediaKey::next);
    EXPECT_EQ(lastDecision(), spotify);
    EXPECT_EQ(resolutions(), 3u);
}

}  // namespace
}  // namespace tavlo
