#include "ui/panel/GearMenu.h"

#include <gtest/gtest.h>

#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimLoginItems.h"
#include "backends/sim/SimNotificationCenter.h"
#include "backends/sim/SimSoftwareUpdater.h"
#include "settings/Preferences.h"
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
    GearMenu::standardActions(GearMenuServices::of(platform())).restoreBrowserPrimer();
    rt().runUntilIdle();
    EXPECT_FALSE(dismissedWhenTold);
    EXPECT_FALSE(GearMenu::current().browserAccessDismissed);
    mac->notifications().removeObserver(token);
}

// The menu as the running services make it: the update items follow the
// updater controller (an updater that is present but has no feed, or cannot
// start, is not available), the login item the login-items status.
struct ServiceCase {
    const char* name;
    bool feed;
    bool startFails;
    LoginItemStatus login;
    std::vector<std::string> titles;
    std::vector<bool> checked;
};

class GearMenuServicesTest : public SimFixture,
                             public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(GearMenuServicesTest, ItemsFollowTheServices) {
    const ServiceCase& c = GetParam();
    if (c.feed) {
        mac->shell().setInfoDictionaryValue(SimSoftwareUpdater::kFeedAddressKey,
                                            "https://updates.tavlo.app/appcast.xml");
    }
    mac->softwareUpdater().setStartFails(c.startFails);
    mac->loginItems().setStatus(c.login);
    Menu menu = GearMenu::make(GearMenu::current(),
                               GearMenu::standardActions(GearMenuServices::of(platform())));
    std::vector<std::string> titles;
    std::vector<bool> checked;
    for (const Menu::Item& item : menu.items) {
        titles.push_back(item.title);
        checked.push_back(item.isChecked);
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(checked, c.checked);
}

const std::vector<std::string> kWithoutUpdates = {"About Tavlo", "Launch at Login"};
const std::vector<std::string> kWithUpdates = {"About Tavlo", "Check for Updates\u2026",
                                               "Update Automatically", "Launch at Login"};

INSTANTIATE_TEST_SUITE_P(Cases, GearMenuServicesTest,
                         ::testing::Values(ServiceCase{"UpdaterWithoutFeed",
                                                       false,
                                                       false,
                                                       LoginItemStatus::notRegistered,
                                                       kWithoutUpdates,
                                                       {false, false}},
                                           ServiceCase{"UpdaterThatCannotStart",
                                                       true,
                                                       true,
                                                       LoginItemStatus::enabled,
                                                       kWithoutUpdates,
                                                       {false, true}},
                                           ServiceCase{"UpdaterRunning",
                                                       true,
                                                       false,
                                                       LoginItemStatus::notRegistered,
                                                       kWithUpdates,
                                                       {false, false, true, false}},
                                           ServiceCase{"AwaitingApprovalIsNotChecked",
                                                       false,
                                                       false,
                                                       LoginItemStatus::requiresApproval,
                                                       kWithoutUpdates,
                                                       {false, false}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GearMenuActionsTest, UpdateItemsDriveTheSharedUpdater) {
    mac->shell().setInfoDictionaryValue(SimSoftwareUpdater::kFeedAddressKey,
                                        "https://updates.tavlo.app/appcast.xml");
    GearMenuActions actions = GearMenu::standardActions(GearMenuServices::of(platform()));
    ASSERT_TRUE(GearMenu::current().automaticallyChecksForUpdates);
    actions.toggleAutomaticUpdates();
    EXPECT_FALSE(GearMenu::current().automaticallyChecksForUpdates);
    actions.toggleAutomaticUpdates();
    EXPECT_TRUE(GearMenu::current().automaticallyChecksForUpdates);
    actions.checkForUpdates();
    EXPECT_EQ(mac->softwareUpdater().checkCount(), 1);
    EXPECT_EQ(mac->shell().activationCount(), 1);
}

TEST_F(GearMenuActionsTest, LaunchAtLoginTogglesThroughTheLoginItem) {
    GearMenuActions actions = GearMenu::standardActions(GearMenuServices::of(platform()));
    actions.toggleLaunchAtLogin();
    EXPECT_TRUE(GearMenu::current().launchAtLoginEnabled);
    actions.toggleLaunchAtLogin();
    EXPECT_FALSE(GearMenu::current().launchAtLoginEnabled);
    // A registration the system holds for approval sends the user to the
    // settings page, as the login item's own toggle does.
    mac->loginItems().setRegisterOutcome(SimLoginItems::Outcome::needsApproval);
    actions.toggleLaunchAtLogin();
    EXPECT_FALSE(GearMenu::current().launchAtLoginEnabled);
    EXPECT_EQ(mac->loginItems().settingsOpenCount(), 1);
}

}  // namespace
}  // namespace tavlo
