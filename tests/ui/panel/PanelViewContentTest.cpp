#include "ui/panel/PanelViewContent.h"

#include <gtest/gtest.h>

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"
#include "ui/AppIconCache.h"

namespace tavlo {
namespace {

PanelViewContent::IconLookup noIcons() {
    return [](const TargetApp&) { return std::shared_ptr<const Image>(); };
}

TargetApp player(const std::string& id) {
    return *TargetAppRegistry::app(id);
}

NowPlayingState trackPlaying(bool playing) {
    return NowPlayingState::track("Song", "Band", nullptr, playing);
}

NowPlayingState runningNoInfo() {
    return NowPlayingState::runningNoInfo("VLC");
}

struct CardCase {
    const char* name;
    std::optional<std::string> selected;
    NowPlayingState playing;
    bool panelOpen;
    bool reduceMotion;
    std::string title;
    std::string subtitle;
    bool equalizer;
    bool animates;
};

class NowPlayingCardContentTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(NowPlayingCardContentTest, TextsAndEqualizer) {
    const CardCase& c = GetParam();
    PanelViewInputs in;
    in.selectedTargetID = c.selected;
    in.nowPlaying = c.playing;
    in.isPanelOpen = c.panelOpen;
    in.reduceMotion = c.reduceMotion;
    auto card = PanelViewContent::make(in, noIcons()).card;
    EXPECT_EQ(card.title, c.title);
    EXPECT_EQ(card.subtitle, c.subtitle);
    EXPECT_EQ(card.showsEqualizer, c.equalizer);
    if (c.equalizer) {
        EXPECT_EQ(card.equalizerAnimates, c.animates);
    } else {
        // A hidden equaliser would still draw every frame.
        EXPECT_FALSE(card.equalizerAnimates);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NowPlayingCardContentTest,
    ::testing::Values(
        CardCase{"RoutingOffIdle",
                 std::nullopt,
                 {},
                 true,
                 false,
                 "Media keys: macOS default",
                 "Click a player to route them",
                 false,
                 false},
        // Routing off hides the track's texts but keeps its equaliser.
        CardCase{"RoutingOffPlaying", std::nullopt, trackPlaying(true), true, false,
                 "Media keys: macOS default", "Click a player to route them", true, true},
        CardCase{"PinnedIdle",
                 "spotify",
                 {},
                 true,
                 false,
                 "Ready when you are",
                 "Your keys go to Spotify",
                 false,
                 false},
        CardCase{"FollowingIdle",
                 "auto",
                 {},
                 true,
                 false,
                 "Ready when you are",
                 "Your keys follow whatever you play",
                 false,
                 false},
        // An identifier naming no player is neither pinned nor following.
        CardCase{
            "UnknownIdle", "gone-player", {}, true, false, "Ready when you are", "", false, false},
        CardCase{"RunningNoInfo", "auto", runningNoInfo(), true, false, "Playing in VLC", "", false,
                 false},
        CardCase{"TrackPlaying", "spotify", trackPlaying(true), true, false, "Song", "Band", true,
                 true},
        CardCase{"TrackPaused", "spotify", trackPlaying(false), true, false, "Song", "Band", false,
                 false},
        CardCase{"PanelClosedStill", "spotify", trackPlaying(true), false, false, "Song", "Band",
                 true, false},
        CardCase{"ReduceMotionStill", "spotify", trackPlaying(true), true, true, "Song", "Band",
                 true, false}),
    [](const auto& param) { return std::string(param.param.name); });

struct PermissionRowCase {
    PermissionWarningKind kind;
    std::optional<std::string> text;
    PanelViewContent::PermissionAction action;
};

class PermissionRowContentTest : public ::testing::TestWithParam<PermissionRowCase> {};

TEST_P(PermissionRowContentTest, TextAndAction) {
    PanelViewInputs in;
    in.permissionWarning = GetParam().kind;
    auto row = PanelViewContent::make(in, noIcons()).permissionRow;
    ASSERT_EQ(row.has_value(), GetParam().text.has_value());
    if (row) {
        EXPECT_EQ(row->text, *GetParam().text);
        EXPECT_EQ(row->action, GetParam().action);
    }
}

using Action = PanelViewContent::PermissionAction;
INSTANTIATE_TEST_SUITE_P(
    Kinds, PermissionRowContentTest,
    ::testing::Values(
        PermissionRowCase{PermissionWarningKind::none, std::nullopt, Action::openSystemSettings},
        PermissionRowCase{PermissionWarningKind::needsGrant, "Grant Accessibility Access\u2026",
                          Action::openSystemSettings},
        PermissionRowCase{PermissionWarningKind::needsReopen, "Quit & Reopen Tavlo",
                          Action::relaunch},
        PermissionRowCase{PermissionWarningKind::mayNeedReopen, "Already allowed? Reopen Tavlo",
                          Action::relaunch}));

// Where the desktop has several ways in for the media keys, the footer says
// which one took them, and a tap that does not run is worded for them: a key
// another program holds, or a desktop without a capture.
struct KeyCaptureContentCase {
    const char* name;
    KeyCaptureStatus::Report report;
    PermissionWarningKind kind;
    std::string line;
    std::optional<std::string> row;
};

class KeyCaptureContentTest : public ::testing::TestWithParam<KeyCaptureContentCase> {};

TEST_P(KeyCaptureContentTest, FooterLineAndWarningRow) {
    PanelViewInputs in;
    in.keyCapture = GetParam().report;
    in.permissionWarning = GetParam().kind;
    PanelViewContent content = PanelViewContent::make(in, noIcons());
    EXPECT_EQ(content.labels.keyCaptureLine, GetParam().line);
    ASSERT_EQ(content.permissionRow.has_value(), GetParam().row.has_value());
    if (content.permissionRow) {
        EXPECT_EQ(content.permissionRow->text, *GetParam().row);
        EXPECT_EQ(content.permissionRow->action, Action::relaunch);
    }
}

using Way = KeyCaptureStatus::Way;
INSTANTIATE_TEST_SUITE_P(
    Ways, KeyCaptureContentTest,
    ::testing::Values(KeyCaptureContentCase{"Portal",
                                            {Way::portal, ""},
                                            PermissionWarningKind::none,
                                            "Media keys: the desktop's shortcuts",
                                            std::nullopt},
                      KeyCaptureContentCase{"X11",
                                            {Way::x11, ""},
                                            PermissionWarningKind::none,
                                            "Media keys: grabbed on the X display",
                                            std::nullopt},
                      KeyCaptureContentCase{"NoCapture",
                                            {Way::commandsOnly, ""},
                                            PermissionWarningKind::needsReopen,
                                            "Media keys: bind tavlo play-pause, next, previous",
                                            "No key capture: bind the commands"},
                      KeyCaptureContentCase{"KeyHeldElsewhere",
                                            {Way::commandsOnly, "XF86AudioPlay"},
                                            PermissionWarningKind::needsReopen,
                                            "Media keys: bind tavlo play-pause, next, previous",
                                            "Keys held elsewhere: Reopen Tavlo"}),
    [](const auto& param) { return std::string(param.param.name); });

// With routing off, the card of a desktop with several ways in for the keys
// says the desktop handles them, whichever way is in use; its subtitle is the
// Mac's.
TEST(KeyCaptureCardContentTest, RoutingOffLeavesTheKeysToTheDesktop) {
    for (Way way : {Way::portal, Way::x11, Way::commandsOnly}) {
        PanelViewInputs in;
        in.keyCapture = KeyCaptureStatus::Report{way, ""};
        PanelViewContent::Card card = PanelViewContent::make(in, noIcons()).card;
        EXPECT_EQ(card.title, "Media keys: the desktop's own handling");
        EXPECT_EQ(card.subtitle, "Click a player to route them");
    }
}

TEST(PanelNoticeContentTest, AutomationAndPrimerTexts) {
    PanelViewInputs in;
    in.automationWarning = AutomationWarning{"Spotify", "Body.", "Spotify can't hear Tavlo"};
    in.browserPrimer = BrowserPrimer{"com.apple.Safari", "Safari"};
    auto content = PanelViewContent::make(in, noIcons());
    ASSERT_TRUE(content.automationRow);
    EXPECT_EQ(content.automationRow->title, "Spotify can't hear Tavlo");
    EXPECT_EQ(content.automationRow->explanation, "Body.");
    EXPECT_EQ(content.automationRow->helpText, "Open Automation settings for Spotify");
    ASSERT_TRUE(content.primerRow);
    EXPECT_EQ(content.primerRow->bundleID, "com.apple.Safari");
    EXPECT_EQ(content.primerRow->allowTitle, "Allow for Safari");
    EXPECT_EQ(content.primerRow->question, "SoundCloud or YouTube in a browser?");
    EXPECT_EQ(content.primerRow->dismissTitle, "No thanks");
    EXPECT_EQ(content.primerRow->body,
              "Your keys already control Safari while it is playing. Allow access and Tavlo can "
              "also find those tabs when they are paused, name them here, and tell them apart "
              "when both are open. macOS asks once per browser.");
}

// The views draw no text of their own: the fixed ones come with the content,
// whatever the state.
TEST(PanelLabelsContentTest, FixedTextsOfTheListAndTheFooter) {
    PanelViewInputs in;
    auto labels = PanelViewContent::make(in, noIcons()).labels;
    EXPECT_EQ(labels.playersHeader, "PLAYERS");
    EXPECT_EQ(labels.playingChip, "Playing");
    EXPECT_EQ(labels.quitTitle, "Quit");
    EXPECT_EQ(labels.quitHelp, "Quit Tavlo");
    EXPECT_EQ(labels.optionsName, "Options");
    // A Mac has one way in for the keys: no line about it.
    EXPECT_EQ(labels.keyCaptureLine, "");
}

TEST(PanelRowContentTest, PinnedRowUnpinsAndOthersPin) {
    PanelViewInputs in;
    in.selectedTargetID.emplace("spotify");
    in.detectedPlayers = {player("spotify"), player("music")};
    auto rows = PanelViewContent::make(in, noIcons()).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].isSelected);
    EXPECT_EQ(rows[0].selectionOnClick, std::nullopt);
    EXPECT_EQ(rows[0].helpText,
              "Media keys are pinned to Spotify. Click to follow what's playing instead.");
    EXPECT_FALSE(rows[1].isSelected);
    EXPECT_EQ(rows[1].selectionOnClick, "music");
    EXPECT_EQ(rows[1].helpText, "Pin media keys to Apple Music");
}

TEST(PanelRowContentTest, KeyboardHighlightMarksEveryRowActive) {
    PanelViewInputs in;
    in.detectedPlayers = {player("spotify"), player("music")};
    in.keyboardHighlightedRowID = "music";
    auto rows = PanelViewContent::make(in, noIcons()).rows;
    EXPECT_FALSE(rows[0].isKeyboardHighlighted);
    EXPECT_TRUE(rows[1].isKeyboardHighlighted);
    EXPECT_TRUE(rows[0].isKeyboardHighlightActive);
    EXPECT_TRUE(rows[1].isKeyboardHighlightActive);
}

TEST(PanelRowContentTest, WebRowsJudgeTabsAgainstTheirBrowsersSiblings) {
    PanelViewInputs in;
    in.visibleWebApps = {player("youtube-web"), player("soundcloud-web")};
    in.webTabs = {
        {"youtube-web", WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome",
                                    "https://www.youtube.com/watch?v=1", "Lofi Radio - YouTube"}},
        {"soundcloud-web",
         WebTabMatch{"soundcloud-web", "com.google.Chrome", "Google Chrome",
                     "https://soundcloud.com/a/b", "Deep House Mix | SoundCloud"}}};
    in.mediaOwnerBundleID = "com.google.Chrome";
    in.mediaOwnerTitle = "Deep House Mix";
    in.mediaOwnerIsPlaying = true;
    auto rows = PanelViewContent::make(in, noIcons()).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].isAudioActive);
    EXPECT_TRUE(rows[1].isAudioActive);
    EXPECT_TRUE(rows[0].isWeb);
    EXPECT_EQ(rows[0].icon, RowIcon{RowIcon::Asset{"YouTubeIcon"}});

    // In another browser the same title no longer points at a sibling.
    in.webTabs.at("soundcloud-web").browserBundleID = "com.apple.Safari";
    rows = PanelViewContent::make(in, noIcons()).rows;
    EXPECT_TRUE(rows[0].isAudioActive);
    EXPECT_FALSE(rows[1].isAudioActive);
}

TEST(PanelRowContentTest, WebRowWithoutTabNeverPlays) {
    PanelViewInputs in;
    in.selectedTargetID.emplace("youtube-web");
    in.visibleWebApps = {player("youtube-web")};
    in.mediaOwnerBundleID = "com.google.Chrome";
    in.mediaOwnerIsPlaying = true;
    in.activeBundleIDs = {"com.google.Chrome"};
    auto rows = PanelViewContent::make(in, noIcons()).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].isAudioActive);
    EXPECT_TRUE(rows[0].isSelected);
}

TEST(PanelThemeContentTest, AccentFollowsTheAppearance) {
    PanelViewInputs in;
    EXPECT_EQ(PanelViewContent::make(in, noIcons()).tavlo, (RgbColor{0x8B, 0x7C, 0xF6}));
    in.appearance = Appearance::dark;
    EXPECT_EQ(PanelViewContent::make(in, noIcons()).tavlo, (RgbColor{0x9B, 0x8E, 0xFF}));
}

class AppIconCacheTest : public SimFixture {};

TEST_F(AppIconCacheTest, AsksTheWorkspaceOncePerInstalledPlayer) {
    mac->workspace().install("com.spotify.client", "Spotify");
    auto first = AppIconCache::icon(player("spotify"));
    auto second = AppIconCache::icon(player("spotify"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(mac->workspace().iconRequests(), 1);
}

TEST_F(AppIconCacheTest, MissingApplicationIsAskedAgainOnceInstalled) {
    EXPECT_EQ(AppIconCache::icon(player("tidal")), nullptr);
    EXPECT_EQ(mac->workspace().iconRequests(), 0);
    mac->workspace().install("com.tidal.desktop", "TIDAL");
    EXPECT_NE(AppIconCache::icon(player("tidal")), nullptr);
}

TEST_F(AppIconCacheTest, RowsTakeTheCachedIcon) {
    mac->workspace().install("com.spotify.client", "Spotify");
    PanelViewInputs in;
    in.detectedPlayers = {player("spotify"), player("tidal")};
    auto rows = PanelViewContent::make(in, AppIconCache::icon).rows;
    EXPECT_NE(rows[0].appIcon, nullptr);
    EXPECT_EQ(rows[1].appIcon, nullptr);
    EXPECT_EQ(rows[1].icon, RowIcon{RowIcon::App{player("tidal")}});
}

}  // namespace
}  // namespace tavlo
