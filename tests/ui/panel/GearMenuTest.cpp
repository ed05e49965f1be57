#include "ui/panel/GearMenu.h"

#include <gtest/gtest.h>

#include "app/Preferences.h"
#include "platform/sim/SimNotificationCenter.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

struct GearCase {
    const char* name;
    GearMenuState state;
    std::vector<std::string> titles;
    std::vector<bool> checked;
};

class GearMenuItemsTest : public ::testing::TestWithParam<GearCase> {};

TEST_P(GearMenuItemsTest, ItemsByState) {
    const GearCase& c = GetParam();
    Menu menu = GearMenu::make(c.state, GearMenuActions{});
    std::vector<std::string> titles;
    std::vector<bool> checked;
    for (const Menu::Item& item : menu.items) {
        EXPECT_FALSE(item.isSeparator);
        EXPECT_EQ(item.keyEquivalent, "");
        titles.push_back(item.title);
        checked.push_back(item.isChecked);
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(checked, c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearMenuItemsTest,
    ::testing::Values(GearCase{"Shortest", {}, {"About Tavlo", "Launch at Login"}, {false, false}},
                      GearCase{"LaunchAtLoginChecked",
                               {false, false, false, true},
                               {"About Tavlo", "Launch at Login"},
                               {false, true}},
                      GearCase{"Updater",
                               {true, true, false, false},
                               {"About Tavlo", "Check for Updates\u2026", "Update Automatically",
                                "Launch at Login"},
                               {false, false, true, false}},
                      GearCase{"BrowserOfferDeclined",
                               {false, false, true, false},
                               {"About Tavlo", "Look for Players in a Browser", "Launch at Login"},
                               {false, false, false}},
                      GearCase{"Everything",
                               {true, false, true, true},
                               {"About Tavlo", "Check for Updates\u2026", "Update Automatically",
                                "Look for Players in a Browser", "Launch at Login"},
                               {false, false, false, false, true}}),
    [](const auto& param) { return std::string(param.param.name); });

class GearMenuActionsTest : public SimFixture {};

TEST_F(GearMenuActionsTest, RestoringTheOfferClearsTheDismissalThenTells) {
    Preferences::setBrowserAccessDismissed(true);
    EXPECT_TRUE(GearMenu::current().browserAccessDismissed);
    bool dismissedWhenTold = true;
    auto token = mac->notifications().addObserver(
        Preferences::tavloBrowserPrimerRestored,
        [&](const Notification&) { dismissedWhenTold = Preferences::browserAccessDismissed(); });
    GearMenu::standardActions().restoreBrowserPrimer();
    rt().runUntilIdle();
    EXPECT_FALSE(dismissedWhenTold);
    EXPECT_FALSE(GearMenu::current().browserAccessDismissed);
    mac->notifications().removeObserver(token);
}

}  // namespace
}  // namespace tavlo
