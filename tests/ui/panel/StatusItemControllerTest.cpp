#include "ui/panel/StatusItemController.h"

#include <gtest/gtest.h>

#include "backends/sim/SimulatedMac.h"

#include "backends/sim/SimAboutPanel.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimStatusBar.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class StatusItemControllerTest : public SimFixture {
  protected:
    StatusItemControllerTest() {
        controller = StatusItemController::create(StatusItemController::Services::of(platform()));
        item = mac->statusBar().lastItem();
    }

    std::shared_ptr<StatusItemController> controller;
    std::shared_ptr<SimStatusItem> item;
};

struct IconCase {
    const char* name;
    bool warning;
    bool routingOff;
    StatusItemImage::Source source;
    const char* image;
    double alpha;
};

class StatusIconTest : public StatusItemControllerTest,
                       public ::testing::WithParamInterface<IconCase> {};

TEST_P(StatusIconTest, ImageAndOpacity) {
    const IconCase& c = GetParam();
    controller->setPermissionWarning(c.warning);
    controller->setRoutingOff(c.routingOff);
    EXPECT_EQ(item->image().source, c.source);
    EXPECT_EQ(item->image().name, c.image);
    EXPECT_EQ(item->image().isTemplate, c.source == StatusItemImage::Source::asset);
    EXPECT_EQ(item->image().accessibilityDescription, "Tavlo");
    EXPECT_DOUBLE_EQ(item->alphaValue(), c.alpha);
}

using Source = StatusItemImage::Source;
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusIconTest,
    ::testing::Values(IconCase{"Plain", false, false, Source::asset, "MenuBarIcon", 1.0},
                      IconCase{"RoutingOffDims", false, true, Source::asset, "MenuBarIcon", 0.35},
                      IconCase{"Warning", true, false, Source::systemSymbol,
                               "exclamationmark.triangle", 1.0},
                      // The warning shows at full opacity even while routing is off.
                      IconCase{"WarningWhileOff", true, true, Source::systemSymbol,
                               "exclamationmark.triangle", 1.0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StatusItemControllerTest, UnchangedFlagsDoNotRedraw) {
    int drawn = item->imageChanges();
    controller->setRoutingOff(false);
    controller->setPermissionWarning(false);
    EXPECT_EQ(item->imageChanges(), drawn);
    controller->setRoutingOff(true);
    controller->setRoutingOff(true);
    EXPECT_EQ(item->imageChanges(), drawn + 1);
}

TEST_F(StatusItemControllerTest, SendsOnLeftDownAndRightUp) {
    EXPECT_EQ(item->sendsOn(), (std::vector<InputEventType>{InputEventType::leftMouseDown,
                                                            InputEventType::rightMouseUp}));
}

TEST_F(StatusItemControllerTest, LeftClickReachesTheHandlerWithTheButton) {
    int clicks = 0;
    controller->setOnLeftClick([&](const std::shared_ptr<StatusBarButton>& button) {
        EXPECT_EQ(button, item->button());
        ++clicks;
    });
    item->click(InputEventType::leftMouseDown);
    EXPECT_EQ(clicks, 1);
    controller->handleClick(std::nullopt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StatusItemControllerTest, RightClickShowsTheMenuUntilItCloses) {
    int clicks = 0;
    controller->setOnLeftClick([&](const std::shared_ptr<StatusBarButton>&) { ++clicks; });
    item->click(InputEventType::rightMouseUp);
    ASSERT_TRUE(item->shownMenu());
    const auto& items = item->shownMenu()->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "About Tavlo");
    EXPECT_EQ(items[0].keyEquivalent, "");
    EXPECT_TRUE(items[1].isSeparator);
    EXPECT_EQ(items[2].title, "Quit Tavlo");
    EXPECT_EQ(items[2].keyEquivalent, "q");
    EXPECT_EQ(clicks, 0);

    item->closeMenu();
    // Detached only on the next turn of the main queue.
    EXPECT_TRUE(item->menu());
    rt().runUntilIdle();
    EXPECT_FALSE(item->menu());
    item->click(InputEventType::leftMouseDown);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StatusItemControllerTest, MenuItemsShowAboutAndQuit) {
    item->click(InputEventType::rightMouseUp);
    auto items = item->shownMenu()->items;
    items[0].action();
    EXPECT_EQ(mac->aboutPanel().shownCount(), 1);
    EXPECT_EQ(mac->shell().activationCount(), 1);
    items[2].action();
    EXPECT_EQ(mac->shell().terminationCount(), 1);
}

TEST(StatusItemControllerWithoutBarTest, DoesNothing) {
    ScopedContext context(Runtime::Mode::virtualTime);
    // Every service but the status bar, which is optional.
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    platform().statusBar.reset();
    auto controller = StatusItemController::create(StatusItemController::Services::of(platform()));
    controller->setPermissionWarning(true);
    controller->handleClick(InputEvent{});
}

}  // namespace
}  // namespace tavlo
