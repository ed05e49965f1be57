#include "ui/panel/PanelController.h"

#include <gtest/gtest.h>

#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimHaptics.h"
#include "backends/sim/SimMetadataIndex.h"
#include "backends/sim/SimStatusBar.h"
#include "nowplaying/NowPlaying.h"
#include "permissions/AutomationPermission.h"
#include "platform/NotificationCenter.h"
#include "settings/Preferences.h"
#include "support/WebFixture.h"
#include "web/WebTabDetection.h"

namespace tavlo {
namespace {

constexpr std::int32_t kGranted = SimAppleEventConsent::kGranted;
constexpr std::int32_t kDenied = SimAppleEventConsent::kDenied;
constexpr std::int32_t kUndecided = SimAppleEventConsent::kUndecided;
constexpr const char* kSpotify = "com.spotify.client";
constexpr const char* kMusic = "com.apple.Music";

class PanelControllerTest : public WebFixture {
  protected:
    PanelControllerTest() {
        choosing =
            panel->targetSelected().connect([this](const auto& id) { chosen.push_back(id); });
    }

    PanelViewModel& model() { return panel->viewModel(); }
    // A running scripting player whose consent answer is `code`.
    void runPlayer(const std::string& bundleID, const std::string& name, std::int32_t code) {
        mac->workspace().install(bundleID, name);
        mac->workspace().launch(bundleID, name);
        mac->consent().setAnswer(bundleID, code);
    }
    void settle() { rt().runUntilIdle(); }
    std::size_t taps() const { return mac->haptics().taps().size(); }

    // Through the window half, which observes the notifications while open.
    void open() {
        panel->toggle(statusItem->button());
        ASSERT_TRUE(panel->isVisible());
    }

    std::shared_ptr<PanelController> panel =
        PanelController::create(PanelController::Services::of(platform()));
    std::shared_ptr<SimStatusItem> statusItem =
        std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    std::vector<std::optional<std::string>> chosen;
    Connection choosing;
};

struct PermissionCase {
    const char* name;
    bool trusted;
    bool tapRunning;
    bool stale;
    PermissionWarningKind expected;
};

class PermissionWarnings : public PanelControllerTest,
                           public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionWarnings, FollowTheTrustAndTheTap) {
    const PermissionCase& c = GetParam();
    panel->setPermissionState(c.trusted, c.tapRunning, c.stale);
    EXPECT_EQ(model().permissionWarning.get(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PanelController, PermissionWarnings,
    ::testing::Values(
        PermissionCase{"TrustedAndRunning", true, true, false, PermissionWarningKind::none},
        PermissionCase{"TrustedAndRunningStale", true, true, true, PermissionWarningKind::none},
        PermissionCase{"TapStopped", true, false, false, PermissionWarningKind::needsReopen},
        PermissionCase{"TapStoppedStaleIgnored", true, false, true,
                       PermissionWarningKind::needsReopen},
        PermissionCase{"UntrustedStale", false, false, true, PermissionWarningKind::mayNeedReopen},
        PermissionCase{"UntrustedStaleTapRunning", false, true, true,
                       PermissionWarningKind::mayNeedReopen},
        PermissionCase{"Untrusted", false, false, false, PermissionWarningKind::needsGrant},
        PermissionCase{"UntrustedTapRunning", false, true, false,
                       PermissionWarningKind::needsGrant}),
    [](const auto& test) { return std::string(test.param.name); });

// Where the desktop has several ways in for the keys, each permission state
// carries a fresh report of the one in use; on a Mac there is none.
TEST_F(PanelControllerTest, EveryPermissionStateReadsTheKeyCaptureAgain) {
    struct Capture final : KeyCaptureStatus {
        Report report;
        Report keyCaptureReport() const override { return report; }
    } capture;
    PanelController::Services services = PanelController::Services::of(platform());
    services.keyCapture = &capture;
    std::shared_ptr<PanelController> linuxPanel = PanelController::create(services);

    capture.report = {KeyCaptureStatus::Way::x11, ""};
    linuxPanel->setPermissionState(true, true);
    EXPECT_EQ(linuxPanel->viewModel().keyCapture.get(), capture.report);
    capture.report = {KeyCaptureStatus::Way::commandsOnly, "XF86AudioPlay"};
    linuxPanel->setPermissionState(true, false);
    EXPECT_EQ(linuxPanel->viewModel().keyCapture.get(), capture.report);

    panel->setPermissionState(true, false);
    EXPECT_EQ(model().keyCapture.get(), std::nullopt);
}

TEST_F(PanelControllerTest, StaleFlagDefaultsToFalse) {
    panel->setPermissionState(false, false);
    EXPECT_EQ(model().permissionWarning.get(), PermissionWarningKind::needsGrant);
}

TEST_F(PanelControllerTest, SetSelectionOnlyWritesTheModel) {
    panel->setSelection("spotify");
    settle();
    EXPECT_EQ(model().selectedTargetID.get(), "spotify");
    EXPECT_EQ(taps(), 0u);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(mac->consent().questions(kSpotify), 0);
}

TEST_F(PanelControllerTest, DeniedScriptingPlayerGetsItsWarning) {
    runPlayer(kSpotify, "Spotify", kDenied);
    panel->commitSelection("spotify");
    settle();
    EXPECT_EQ(model().automationWarning.get(),
              (AutomationWarning{"Spotify",
                                 "Automation is off, so play/skip won't reach it. Turn Tavlo on in "
                                 "Automation settings.",
                                 "Spotify can't hear Tavlo"}));
}

TEST_F(PanelControllerTest, CommittingTheSameChoiceTwiceTapsOnceAndRefreshesBothTimes) {
    runPlayer(kSpotify, "Spotify", kDenied);
    panel->commitSelection("spotify");
    settle();
    ASSERT_TRUE(model().automationWarning.get());
    model().automationWarning.set(std::nullopt);

    panel->commitSelection("spotify");
    settle();
    EXPECT_EQ(taps(), 1u);
    EXPECT_EQ(mac->haptics().taps().front(),
              (SimHaptics::Tap{HapticPattern::alignment, HapticPerformanceTime::defaultTime}));
    EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{"spotify", "spotify"}));
    EXPECT_TRUE(model().automationWarning.get());
}

TEST_F(PanelControllerTest, ClearingTheChoiceTapsAndPassesNone) {
    panel->setSelection("auto");
    panel->commitSelection(std::nullopt);
    panel->commitSelection(std::nullopt);
    EXPECT_EQ(taps(), 1u);
    EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_FALSE(model().selectedTargetID.get());
}

TEST_F(PanelControllerTest, KeystrokePlayerClearsTheWarningAtOnce) {
    runPlayer(kSpotify, "Spotify", kDenied);
    panel->commitSelection("spotify");
    settle();
    ASSERT_TRUE(model().automationWarning.get());
    panel->commitSelection("tidal");
    // Before any answer could arrive.
    EXPECT_FALSE(model().automationWarning.get());
}

TEST_F(PanelControllerTest, AutomaticChoiceHasNoWarning) {
    runPlayer(kSpotify, "Spotify", kDenied);
    panel->commitSelection("spotify");
    settle();
    panel->commitSelection("auto");
    EXPECT_FALSE(model().automationWarning.get());
}

// Pick Spotify (its answer late), then Music: Spotify's answer, arriving
// last, is about a choice the user no longer has.
TEST_F(PanelControllerTest, AnAnswerAboutAnEarlierChoiceIsDropped) {
    runPlayer(kSpotify, "Spotify", kDenied);
    runPlayer(kMusic, "Music", kGranted);
    AutomationPermission::refreshStatus(kMusic);
    settle();
    mac->consent().setDelay(kSpotify, seconds(2));

    panel->commitSelection("spotify");
    panel->commitSelection("music");  // answered from the cache, first
    settle();
    EXPECT_FALSE(model().automationWarning.get());
    rt().advance(seconds(3));
    EXPECT_FALSE(model().automationWarning.get());
    EXPECT_EQ(model().selectedTargetID.get(), "music");
}

TEST_F(PanelControllerTest, AnAnswerAfterThePanelClosedShowsNothing) {
    runPlayer(kSpotify, "Spotify", kDenied);
    open();
    mac->consent().setDelay(kSpotify, seconds(2));
    panel->commitSelection("spotify");
    settle();
    panel->toggle(statusItem->button());  // closes it
    ASSERT_FALSE(panel->isVisible());
    rt().advance(seconds(3));
    EXPECT_FALSE(model().automationWarning.get());
    EXPECT_FALSE(model().isPanelOpen.get());
}

TEST_F(PanelControllerTest, WebPlayerWarnsAboutItsTabsBrowser) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    runOffMain(rt(),
               [] { WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform())); });
    mac->consent().setAnswer(kChrome, kDenied);
    AutomationPermission::invalidateAll();

    panel->commitSelection("youtube-web");
    settle();
    EXPECT_EQ(model().automationWarning.get(),
              (AutomationWarning{"Google Chrome",
                                 "Your keys still control it while it plays. Turn Tavlo on in "
                                 "Automation settings to also find a paused tab.",
                                 "Tavlo can't see Google Chrome's tabs"}));

    // Without a cached tab there is no browser to blame.
    panel->commitSelection("soundcloud-web");
    EXPECT_FALSE(model().automationWarning.get());
}

TEST_F(PanelControllerTest, PrimerOffersTheFirstBrowserWithoutConsent) {
    runBrowser(kSafari, "Safari");
    runBrowser(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, kUndecided);
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_EQ(model().browserPrimer.get(), (BrowserPrimer{kChrome, "Google Chrome"}));
}

// Safari, Chrome and Brave run; the offer goes to the first browser without
// granted consent, the playing browser first, then the frontmost.
struct PrimerCase {
    const char* name;
    std::int32_t chrome;
    std::int32_t brave;
    const char* frontmost;
    const char* playing;  // the session's owner, or none
    std::optional<BrowserPrimer> offered;
};
class PrimerOrder : public PanelControllerTest, public ::testing::WithParamInterface<PrimerCase> {};
TEST_P(PrimerOrder, OffersTheFirstBrowserWithoutConsent) {
    const PrimerCase& c = GetParam();
    runBrowser(kSafari, "Safari");
    runBrowser(kChrome, "Google Chrome");
    runBrowser(kBrave, "Brave Browser");
    mac->consent().setAnswer(kChrome, c.chrome);
    mac->consent().setAnswer(kBrave, c.brave);
    mac->workspace().setFrontmost(std::string(c.frontmost));
    if (c.playing) {
        setSession(c.playing, "Song");
    }
    open();  // polls what plays, then offers
    settle();
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_EQ(model().browserPrimer.get(), c.offered);
}
INSTANTIATE_TEST_SUITE_P(
    PanelController, PrimerOrder,
    ::testing::Values(PrimerCase{"FrontmostFirst", kUndecided, kUndecided, kBrave, nullptr,
                                 BrowserPrimer{kBrave, "Brave Browser"}},
                      PrimerCase{"FrontmostGrantedSoTheNext", kUndecided, kGranted, kBrave, nullptr,
                                 BrowserPrimer{kChrome, "Google Chrome"}},
                      PrimerCase{"PlayingBeforeFrontmost", kUndecided, kUndecided, kBrave, kChrome,
                                 BrowserPrimer{kChrome, "Google Chrome"}},
                      PrimerCase{"DeniedIsOffered", kGranted, kDenied, kSafari, nullptr,
                                 BrowserPrimer{kBrave, "Brave Browser"}},
                      PrimerCase{"AllGranted", kGranted, kGranted, kBrave, kChrome, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PanelControllerTest, NoPrimerWhenEveryBrowserIsGrantedOrNoneRuns) {
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());
    runBrowser(kSafari, "Safari");
    runBrowser(kChrome, "Google Chrome");
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());
}

TEST_F(PanelControllerTest, PrimerIsCheckedAgainWhenTheAnswerArrives) {
    runBrowser(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, kUndecided);
    mac->consent().setDelay(kChrome, seconds(1));
    panel->refreshBrowserPrimer();
    settle();
    model().webTabs.set({{"youtube-web", WebTabMatch{"youtube-web", kChrome, "Google Chrome",
                                                     "https://www.youtube.com/watch?v=a", "A"}}});
    rt().advance(seconds(1));
    EXPECT_FALSE(model().browserPrimer.get());

    model().webTabs.set({});
    AutomationPermission::invalidate(kChrome);
    panel->refreshBrowserPrimer();
    settle();
    Preferences::setBrowserAccessDismissed(true);
    rt().advance(seconds(1));
    EXPECT_FALSE(model().browserPrimer.get());
}

TEST_F(PanelControllerTest, DismissedPrimerStaysAwayUntilThePreferenceIsCleared) {
    runBrowser(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, kUndecided);
    panel->refreshBrowserPrimer();
    settle();
    ASSERT_TRUE(model().browserPrimer.get());
    panel->dismissBrowserPrimer();
    EXPECT_TRUE(Preferences::browserAccessDismissed());
    EXPECT_FALSE(model().browserPrimer.get());
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());
    Preferences::setBrowserAccessDismissed(false);
    panel->refreshBrowserPrimer();
    settle();
    EXPECT_TRUE(model().browserPrimer.get());
}

TEST_F(PanelControllerTest, RestoredPrimerIsCheckedAgainOnlyWhileOpen) {
    runBrowser(kChrome, "Google Chrome");
    mac->consent().setAnswer(kChrome, kUndecided);
    Preferences::setBrowserAccessDismissed(true);
    auto restore = [] {
        Preferences::setBrowserAccessDismissed(false);
        platform().notifications->post(
            Notification{Preferences::tavloBrowserPrimerRestored, std::nullopt});
    };
    restore();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());

    Preferences::setBrowserAccessDismissed(true);
    open();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());
    restore();
    settle();
    EXPECT_EQ(model().browserPrimer.get(), (BrowserPrimer{kChrome, "Google Chrome"}));

    panel->close();
    Preferences::setBrowserAccessDismissed(true);
    restore();
    settle();
    EXPECT_FALSE(model().browserPrimer.get());
}

TEST_F(PanelControllerTest, ASupportedBrowserComingForwardAsksForAScanWhileOpen) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    mac->workspace().install("com.example.Editor", "Editor");
    auto activate = [&](const std::string& bundleID) {
        platform().workspaceNotifications->post(
            Notification{NotificationNames::kWorkspaceDidActivateApplication,
                         RunningApplication{900, bundleID, bundleID}});
        settle();
    };
    open();
    settle();
    std::size_t runs = osascriptRuns();
    activate("com.example.Editor");
    EXPECT_EQ(osascriptRuns(), runs);
    activate(kChrome);
    EXPECT_EQ(osascriptRuns(), runs + 1);

    panel->close();
    activate(kChrome);
    EXPECT_EQ(osascriptRuns(), runs + 1);
}

TEST_F(PanelControllerTest, GrantedBrowserAccessFindsTheTabsAndRetiresThePrimer) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    mac->consent().setAnswer(kChrome, kUndecided);
    mac->consent().setPromptDecision(kChrome, kGranted);
    panel->openModel();
    settle();
    ASSERT_EQ(model().browserPrimer.get(), (BrowserPrimer{kChrome, "Google Chrome"}));

    panel->requestBrowserAccess(kChrome);
    rt().advance(seconds(1));
    EXPECT_EQ(mac->consent().prompts(kChrome), 1);
    EXPECT_TRUE(model().webTabs.get().contains("youtube-web"));
    EXPECT_FALSE(model().browserPrimer.get());
}

TEST_F(PanelControllerTest, AccessAnsweredAfterClosingScansOnceWithoutASchedule) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    mac->consent().setAnswer(kChrome, kUndecided);
    mac->consent().setPromptDecision(kChrome, kGranted);
    panel->requestBrowserAccess(kChrome);
    rt().advance(seconds(1));
    std::size_t runs = osascriptRuns();
    EXPECT_EQ(runs, 1u);
    rt().advance(seconds(20));
    EXPECT_EQ(osascriptRuns(), runs);
}

TEST_F(PanelControllerTest, DetectedPlayersArriveRanked) {
    mac->workspace().install(kSpotify, "Spotify");
    mac->workspace().install(kMusic, "Music");
    WallTime wall = rt().clock().wallNow();
    mac->metadata().setValue("/Applications/Music.app", "kMDItemLastUsedDate", wall);
    panel->refreshDetectedPlayers();
    settle();
    ASSERT_EQ(model().detectedPlayers.get().size(), 2u);
    EXPECT_EQ(model().detectedPlayers.get()[0].id, "music");
}

TEST_F(PanelControllerTest, OpeningShowsRecentTabsOfRunningBrowsersAndClosingClearsTheRows) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    runBrowser(kSafari, "Safari", {soundCloudTab("artist/track", "Track")});
    runOffMain(rt(),
               [] { WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform())); });
    mac->workspace().quit(kSafari);
    mac->consent().setAnswer(kChrome, kUndecided);

    panel->openModel();
    EXPECT_TRUE(model().isPanelOpen.get());
    EXPECT_EQ(model().webTabs.get().size(), 1u);
    EXPECT_TRUE(model().webTabs.get().contains("youtube-web"));
    model().keyboardHighlightedRowID.set("youtube-web");
    model().browserPrimer.set(BrowserPrimer{kChrome, "Google Chrome"});
    model().automationWarning.set(AutomationWarning{"a", "b", "c"});
    panel->setSelection("spotify");

    panel->closeModel();
    EXPECT_FALSE(model().isPanelOpen.get());
    EXPECT_FALSE(model().keyboardHighlightedRowID.get());
    EXPECT_FALSE(model().automationWarning.get());
    EXPECT_FALSE(model().browserPrimer.get());
    EXPECT_EQ(model().selectedTargetID.get(), "spotify");
    EXPECT_FALSE(model().webTabs.get().empty());
}

TEST_F(PanelControllerTest, TabsOlderThanTwentySecondsAreNotShownOnOpening) {
    runBrowser(kChrome, "Google Chrome", {youTubeTab("a", "A - YouTube")});
    runOffMain(rt(),
               [] { WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform())); });
    rt().advance(seconds(21));
    panel->openModel();
    EXPECT_TRUE(model().webTabs.get().empty());
    panel->closeModel();
}

TEST_F(PanelControllerTest, CardDescribesThePinnedPlayerAndNothingWhenOff) {
    ASSERT_TRUE(panel->nowPlaying().targetProvider);
    EXPECT_FALSE(panel->nowPlaying().targetProvider());
    panel->setSelection("tidal");
    EXPECT_EQ(panel->nowPlaying().targetProvider()->id, "tidal");
    // Automatic, with no session owner on record and nothing installed.
    panel->setSelection("auto");
    EXPECT_FALSE(panel->nowPlaying().targetProvider());
}

// The helper's stream prints only when the session changes: a track that
// plays on for minutes with the panel open stays on the card, long after the
// recent-owner record has aged.
TEST_F(PanelControllerTest, AutomaticCardFollowsALongPlayingSessionWhileTheStreamRuns) {
    runPlayer(kSpotify, "Spotify", kGranted);
    panel->setSelection("auto");
    setSession(kSpotify, "Midnight City");
    open();
    rt().advance(seconds(3));
    ASSERT_EQ(panel->nowPlaying().currentState().title(), "Midnight City")
        << panel->nowPlaying().currentState().description();
    rt().advance(seconds(60));
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(15)));
    ASSERT_TRUE(panel->nowPlaying().targetProvider());
    EXPECT_EQ(panel->nowPlaying().targetProvider()->id, "spotify");
    EXPECT_EQ(panel->nowPlaying().currentState().title(), "Midnight City")
        << panel->nowPlaying().currentState().description();

    // Once the stream stops with the panel, its session no longer counts.
    panel->close();
    settle();
    EXPECT_FALSE(panel->nowPlaying().targetProvider());
}

TEST_F(PanelControllerTest, AnswersForAGoneControllerAreDropped) {
    runPlayer(kSpotify, "Spotify", kDenied);
    panel->commitSelection("spotify");
    panel->refreshDetectedPlayers();
    panel->refreshBrowserPrimer();
    std::weak_ptr<PanelController> weak = panel;
    panel.reset();
    settle();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace tavlo
