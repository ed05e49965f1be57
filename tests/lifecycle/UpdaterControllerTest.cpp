#include "lifecycle/UpdaterController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimSoftwareUpdater.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class UpdaterControllerTest : public SimFixture {
  protected:
    void giveFeed() {
        mac->shell().setInfoDictionaryValue(SimSoftwareUpdater::kFeedAddressKey,
                                            "https://updates.tavlo.app/appcast.xml");
    }
    SimSoftwareUpdater& updater() { return mac->softwareUpdater(); }
};

TEST_F(UpdaterControllerTest, WithoutAFeedTheFeatureIsAbsent) {
    UpdaterController& controller = UpdaterController::shared();
    EXPECT_FALSE(controller.isAvailable());
    EXPECT_FALSE(updater().isStarted());
    EXPECT_FALSE(controller.automaticallyChecksForUpdates());
    controller.setAutomaticallyChecksForUpdates(true);
    EXPECT_FALSE(controller.automaticallyChecksForUpdates());
    controller.checkForUpdates();
    EXPECT_EQ(mac->shell().activationCount(), 1);
    EXPECT_EQ(updater().checkCount(), 0);
}

TEST_F(UpdaterControllerTest, WithAFeedTheUpdaterStartsOnceAndFollowsTheMenu) {
    giveFeed();
    UpdaterController& controller = UpdaterController::shared();
    EXPECT_EQ(&controller, &UpdaterController::shared());
    EXPECT_TRUE(controller.isAvailable());
    EXPECT_EQ(updater().startCount(), 1);
    EXPECT_TRUE(updater().delegate().supportsGentleScheduledUpdateReminders);

    controller.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(controller.automaticallyChecksForUpdates());
    controller.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(controller.automaticallyChecksForUpdates());
    controller.checkForUpdates();
    EXPECT_EQ(mac->shell().activationCount(), 1);
    EXPECT_EQ(updater().checkCount(), 1);
    // Forward first, so the updater's window opens in front.
    auto lines = logs().messages();
    auto forward = std::find(lines.begin(), lines.end(), "Tavlo activated");
    auto check = std::find(lines.begin(), lines.end(), "updater checks for updates");
    ASSERT_NE(forward, lines.end());
    ASSERT_NE(check, lines.end());
    EXPECT_LT(forward, check);
}

TEST_F(UpdaterControllerTest, AnUpdateTheFrameworkShowsBringsTheApplicationForward) {
    giveFeed();
    UpdaterController::shared();
    updater().presentUpdate(false);
    EXPECT_EQ(mac->shell().activationCount(), 0);
    updater().presentUpdate(true);
    EXPECT_EQ(mac->shell().activationCount(), 1);
}

TEST_F(UpdaterControllerTest, AnUpdaterThatCannotStartIsUnavailable) {
    giveFeed();
    updater().setStartFails(true);
    EXPECT_FALSE(UpdaterController::shared().isAvailable());
    UpdaterController::shared().checkForUpdates();
    EXPECT_EQ(updater().checkCount(), 0);
}

}  // namespace
}  // namespace tavlo
