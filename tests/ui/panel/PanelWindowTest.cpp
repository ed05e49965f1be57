#include <gtest/gtest.h>

#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimEventMonitors.h"
#include "backends/sim/SimNotificationCenter.h"
#include "backends/sim/SimPanelWindow.h"
#include "backends/sim/SimReduceMotionSetting.h"
#include "backends/sim/SimScreenGeometry.h"
#include "backends/sim/SimStatusBar.h"
#include "backends/sim/SimWindowFactory.h"
#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "settings/Preferences.h"
#include "support/SimFixture.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/PanelHostedView.h"
#include "ui/panel/TavloPanel.h"

namespace tavlo {
namespace {

InputEvent mouseDown(std::optional<WindowID> window,
                     InputEventType type = InputEventType::leftMouseDown) {
    InputEvent event;
    event.type = type;
    event.window = window;
    return event;
}

InputEvent key(std::uint16_t code, std::uint64_t flags = 0, std::string characters = {}) {
    InputEvent event;
    event.type = InputEventType::keyDown;
    event.keyCode = code;
    event.modifierFlags = flags;
    event.charactersIgnoringModifiers = std::move(characters);
    return event;
}

// The status item at x 1000-1030 under a 37-point menu bar of a 1728 x 1117
// screen; the panel opens centred under it, 1 point below.
class PanelWindowTest : public SimFixture {
  protected:
    PanelWindowTest() {
        mac->workspace().install("com.spotify.client", "Spotify");
        mac->workspace().install("com.apple.Music", "Music");
        controller = PanelController::create(PanelController::Services::of(platform()));
        selecting = controller->targetSelected().connect(
            [this](const std::optional<std::string>& id) { selections.push_back(id); });
        item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    }

    SimPanelWindow& panel() { return *mac->windows().panels().at(0); }
    void open() {
        controller->toggle(item->button());
        ASSERT_TRUE(controller->isVisible());
    }
    Rect frame() { return panel().frame(); }

    std::shared_ptr<PanelController> controller;
    std::shared_ptr<SimStatusItem> item;
    std::vector<std::optional<std::string>> selections;
    Connection selecting;
};

TEST_F(PanelWindowTest, PanelIsBuiltOnTheNextMainTurnHidden) {
    EXPECT_TRUE(mac->windows().panels().empty());
    rt().runUntilIdle();
    ASSERT_EQ(mac->windows().panels().size(), 1u);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(frame(), (Rect{{0, 0}, {300, 360}}));
    WindowContent content = mac->windows().panelContents().at(0);
    EXPECT_DOUBLE_EQ(content.cornerRadius, 17);
    EXPECT_EQ(content.background, WindowContent::Background::glassEffect);
    EXPECT_TRUE(content.acceptsFirstMouse);
    EXPECT_NE(dynamic_cast<PanelHostedView*>(content.view.get()), nullptr);
    // Building twice never happens: the first opening finds it.
    open();
    EXPECT_EQ(mac->windows().panels().size(), 1u);
}

TEST_F(PanelWindowTest, OpeningPlacesShowsAndStartsEverything) {
    open();
    EXPECT_EQ(frame(), (Rect{{865, 719}, {300, 360}}));
    EXPECT_TRUE(item->isHighlighted());
    EXPECT_EQ(panel().shadowInvalidations(), 1);
    EXPECT_EQ(mac->eventMonitors().localCount(), 2);
    EXPECT_EQ(mac->eventMonitors().globalCount(), 1);
    EXPECT_TRUE(controller->viewModel().isPanelOpen.get());
    EXPECT_EQ(mac->notifications().observerCount(Preferences::tavloBrowserPrimerRestored), 1u);
    EXPECT_EQ(mac->workspaceNotifications().observerCount(
                  NotificationNames::kWorkspaceDidActivateApplication),
              1u);
}

TEST_F(PanelWindowTest, SecondToggleClosesAndUndoesTheOpening) {
    open();
    controller->viewModel().keyboardHighlightedRowID.set("spotify");
    controller->toggle(item->button());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(item->isHighlighted());
    EXPECT_EQ(mac->eventMonitors().localCount(), 0);
    EXPECT_EQ(mac->eventMonitors().globalCount(), 0);
    EXPECT_FALSE(controller->viewModel().isPanelOpen.get());
    EXPECT_EQ(controller->viewModel().keyboardHighlightedRowID.get(), std::nullopt);
    EXPECT_EQ(mac->notifications().observerCount(Preferences::tavloBrowserPrimerRestored), 0u);
    EXPECT_EQ(mac->workspaceNotifications().observerCount(
                  NotificationNames::kWorkspaceDidActivateApplication),
              0u);
}

TEST_F(PanelWindowTest, ClosingAClosedPanelTouchesNothing) {
    open();
    controller->close();
    item->setHighlighted(true);  // someone else's business now
    controller->close();
    EXPECT_EQ(panel().orderOutCount(), 1);
    EXPECT_TRUE(item->isHighlighted());
    controller->close();  // and before any panel exists, too
    PanelController::create(PanelController::Services::of(platform()))->close();
}

TEST_F(PanelWindowTest, StatusItemClickPassesThroughToToggleOnce) {
    open();
    // The status item's own click reaches the local monitor first: it lets it
    // through instead of closing, and the item's action then closes.
    EXPECT_FALSE(mac->eventMonitors().sendLocal(mouseDown(SimStatusItem::kWindow)));
    EXPECT_TRUE(controller->isVisible());
    controller->toggle(item->button());
    EXPECT_FALSE(controller->isVisible());
}

struct ClickCase {
    const char* name;
    bool global;
    InputEventType type;
    std::optional<WindowID> window;  // kPanel stands for the panel's own
    bool staysOpen;
};
constexpr WindowID kPanel = 0xFFFF;

class PanelClickTest : public PanelWindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PanelClickTest, ClosesOnClicksElsewhere) {
    const ClickCase& c = GetParam();
    open();
    std::optional<WindowID> window = c.window == kPanel ? panel().id() : c.window;
    if (c.global) {
        mac->eventMonitors().sendGlobal(mouseDown(window, c.type));
    } else {
        EXPECT_FALSE(mac->eventMonitors().sendLocal(mouseDown(window, c.type)));
    }
    EXPECT_EQ(controller->isVisible(), c.staysOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelClickTest,
    ::testing::Values(
        ClickCase{"IntoThePanel", false, InputEventType::leftMouseDown, kPanel, true},
        ClickCase{"RightIntoThePanel", false, InputEventType::rightMouseDown, kPanel, true},
        ClickCase{"AnotherWindowOfOurs", false, InputEventType::leftMouseDown, 4242, false},
        ClickCase{"RightInAnotherWindow", false, InputEventType::rightMouseDown, 4242, false},
        ClickCase{"NoWindow", false, InputEventType::leftMouseDown, std::nullopt, false},
        ClickCase{"OtherApplication", true, InputEventType::leftMouseDown, std::nullopt, false},
        ClickCase{"RightInOtherApplication", true, InputEventType::rightMouseDown, std::nullopt,
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

struct KeyCase {
    const char* name;
    InputEvent event;
    std::optional<std::string> highlighted;
    bool swallowed;
    std::vector<std::optional<std::string>> selections;
    std::optional<std::string> highlightAfter;
};

constexpr std::uint64_t kArrowFlags = ModifierFlags::kNumericPad | ModifierFlags::kFunction;

class PanelKeyTest : public PanelWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PanelKeyTest, KeyMonitorRules) {
    const KeyCase& c = GetParam();
    controller->setSelection("spotify");
    open();
    controller->viewModel().detectedPlayers.set(
        {*TargetAppRegistry::app("spotify"), *TargetAppRegistry::app("music")});
    controller->viewModel().keyboardHighlightedRowID.set(c.highlighted);
    EXPECT_EQ(mac->eventMonitors().sendLocal(c.event), c.swallowed);
    EXPECT_EQ(selections, c.selections);
    EXPECT_EQ(controller->viewModel().keyboardHighlightedRowID.get(), c.highlightAfter);
    EXPECT_TRUE(controller->isVisible());
}

using Sel = std::vector<std::optional<std::string>>;
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelKeyTest,
    ::testing::Values(
        KeyCase{"TabDoesNothing", key(48), "music", true, {}, "music"},
        KeyCase{
            "ShiftTabDoesNothingToo", key(48, ModifierFlags::kShift), "music", true, {}, "music"},
        KeyCase{"ReturnWithoutHighlight", key(36), std::nullopt, true, {}, std::nullopt},
        KeyCase{"ReturnPinsTheHighlightedRow", key(36), "music", true, Sel{"music"}, "music"},
        KeyCase{"ReturnOnThePinnedRowUnpins", key(36), "spotify", true, Sel{std::nullopt},
                "spotify"},
        KeyCase{"SpaceCommits", key(49), "music", true, Sel{"music"}, "music"},
        KeyCase{"KeypadEnterCommits", key(76, ModifierFlags::kNumericPad), "music", true,
                Sel{"music"}, "music"},
        KeyCase{"ShiftReturnPasses", key(36, ModifierFlags::kShift), "music", false, {}, "music"},
        KeyCase{
            "CapsLockReturnPasses", key(36, ModifierFlags::kCapsLock), "music", false, {}, "music"},
        KeyCase{"CommandDownPasses",
                key(125, kArrowFlags | ModifierFlags::kCommand),
                std::nullopt,
                false,
                {},
                std::nullopt},
        KeyCase{"DownFromNothing", key(125, kArrowFlags), std::nullopt, true, {}, "spotify"},
        KeyCase{"DownWraps", key(125, kArrowFlags), "music", true, {}, "spotify"},
        KeyCase{"UpFromNothing", key(126, kArrowFlags), std::nullopt, true, {}, "music"},
        KeyCase{"EscapePassesToThePanel", key(53), "music", false, {}, "music"},
        KeyCase{"LetterPasses", key(12, 0, "q"), std::nullopt, false, {}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PanelWindowTest, CommandQQuitsAndOtherEquivalentsDoNot) {
    open();
    EXPECT_FALSE(
        panel().pressKeyEquivalent(key(12, ModifierFlags::kCommand | ModifierFlags::kShift, "q")));
    EXPECT_FALSE(panel().pressKeyEquivalent(key(13, ModifierFlags::kCommand, "w")));
    EXPECT_EQ(mac->shell().terminationCount(), 0);
    // Device-dependent bits below the mask do not count.
    EXPECT_TRUE(panel().pressKeyEquivalent(key(12, ModifierFlags::kCommand | 0x8, "q")));
    EXPECT_EQ(mac->shell().terminationCount(), 1);
}

TEST_F(PanelWindowTest, EscapeResignKeyAndSpaceChangeClose) {
    open();
    panel().pressEscape();
    EXPECT_FALSE(controller->isVisible());
    open();
    panel().resignKey();
    EXPECT_FALSE(controller->isVisible());
    open();
    mac->workspaceNotifications().post(
        Notification{NotificationNames::kWorkspaceActiveSpaceDidChange, std::nullopt});
    EXPECT_FALSE(controller->isVisible());
}

TEST_F(PanelWindowTest, SizeBeforeTheFirstOpeningKeepsTheTopLeftCorner) {
    rt().runUntilIdle();
    controller->sizeChanged(Size{300, 400});
    EXPECT_EQ(frame(), (Rect{{0, -40}, {300, 400}}));
    EXPECT_EQ(panel().animatedFrameChanges(), 0);
}

TEST_F(PanelWindowTest, SizeWhileHiddenAfterAnOpeningGoesUnderTheStatusItemAtOnce) {
    open();
    controller->close();
    controller->sizeChanged(Size{300, 250});
    EXPECT_EQ(frame(), (Rect{{865, 829}, {300, 250}}));
    EXPECT_EQ(panel().animatedFrameChanges(), 0);
}

TEST_F(PanelWindowTest, SizeWhileVisibleAnimatesAndIgnoresEmptyOrSameSizes) {
    open();
    int shadows = panel().shadowInvalidations();
    controller->sizeChanged(Size{300, 200});
    EXPECT_EQ(frame(), (Rect{{865, 879}, {300, 200}}));
    EXPECT_EQ(panel().animatedFrameChanges(), 1);
    EXPECT_EQ(panel().shadowInvalidations(), shadows + 1);
    int changes = panel().frameChanges();
    controller->sizeChanged(Size{300, 200});
    controller->sizeChanged(Size{0, 200});
    controller->sizeChanged(Size{300, -1});
    EXPECT_EQ(panel().frameChanges(), changes);
}

TEST_F(PanelWindowTest, SizeWhileVisibleWithReduceMotionMovesAtOnce) {
    mac->reduceMotion().setEnabled(true);
    open();
    controller->sizeChanged(Size{300, 200});
    EXPECT_EQ(frame(), (Rect{{865, 879}, {300, 200}}));
    EXPECT_EQ(panel().animatedFrameChanges(), 0);
}

TEST_F(PanelWindowTest, NarrowScreenKeepsTheRightEdgeInside) {
    mac->screens().setScreens({Screen{Rect{{0, 0}, {1000, 1117}}, Rect{{0, 0}, {1000, 1080}}, 2}});
    item->setWindowFrame(Rect{{960, 1080}, {30, 37}});
    open();
    EXPECT_DOUBLE_EQ(frame().maxX(), 1000);
}

struct PlacementCase {
    const char* name;
    std::vector<Screen> screens;
    std::optional<Rect> button;
    Size size;
    Point origin;
};

class PanelPlacementTest : public SimFixture,
                           public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PanelPlacementTest, IdealOrigin) {
    const PlacementCase& c = GetParam();
    mac->screens().setScreens(c.screens);
    SimStatusItem item;
    item.setWindowFrame(c.button);
    EXPECT_EQ(PanelController::idealOrigin(c.size, item, *platform().screens), c.origin);
}

const Screen kMain{Rect{{0, 0}, {1728, 1117}}, Rect{{0, 0}, {1728, 1080}}, 2};
const Screen kSecond{Rect{{1728, 0}, {1920, 1080}}, Rect{{1728, 0}, {1920, 1050}}, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPlacementTest,
    ::testing::Values(
        PlacementCase{"Centred", {kMain}, Rect{{1000, 1080}, {30, 37}}, {300, 360}, {865, 719}},
        PlacementCase{"LeftEdge", {kMain}, Rect{{20, 1080}, {30, 37}}, {300, 360}, {0, 719}},
        PlacementCase{
            "WiderThanTheScreen", {kMain}, Rect{{20, 1080}, {30, 37}}, {2000, 360}, {0, 719}},
        PlacementCase{
            "NeverBelowTheBottom", {kMain}, Rect{{1000, 1080}, {30, 37}}, {300, 1500}, {865, 0}},
        PlacementCase{"OnTheButtonsScreen",
                      {kMain, kSecond},
                      Rect{{3600, 1050}, {30, 30}},
                      {300, 100},
                      {3348, 949}},
        // Without a window the button's frame is the zero rectangle on the main screen.
        PlacementCase{"NoWindow", {kMain}, std::nullopt, {300, 100}, {0, 0}},
        PlacementCase{"NoScreens", {}, Rect{{1000, 1080}, {30, 37}}, {300, 100}, {1000, 1080}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PanelWindowTest, ScreenChangesReplaceTheVisiblePanel) {
    open();
    item->setWindowFrame(Rect{{500, 1080}, {30, 37}});
    mac->notifications().post(
        Notification{NotificationNames::kApplicationDidChangeScreenParameters, std::nullopt});
    EXPECT_EQ(frame().origin, (Point{365, 719}));
    controller->close();
    item->setWindowFrame(Rect{{100, 1080}, {30, 37}});
    mac->notifications().post(
        Notification{NotificationNames::kApplicationDidChangeScreenParameters, std::nullopt});
    EXPECT_EQ(frame().origin, (Point{365, 719}));
}

TEST_F(PanelWindowTest, TearDownRemovesMonitorsAndObservers) {
    open();
    controller.reset();
    EXPECT_EQ(mac->eventMonitors().localCount(), 0);
    EXPECT_EQ(mac->eventMonitors().globalCount(), 0);
    EXPECT_EQ(mac->notifications().observerCount(
                  NotificationNames::kApplicationDidChangeScreenParameters),
              0u);
    EXPECT_EQ(mac->workspaceNotifications().observerCount(
                  NotificationNames::kWorkspaceActiveSpaceDidChange),
              0u);
}

}  // namespace
}  // namespace tavlo
