#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryFolder.h"
#include "support/TestPaths.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using StandardError = ChildProgram::StandardError;

constexpr const char* kServing = "Command mode: serving app.tavlo.Tavlo on the session bus";

// The desktop program on a private session bus and an X display of the
// test's own (its keys grabbed there), offscreen, with settings of its own;
// its log is what it writes to standard error.
class DesktopCommandModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef TAVLO_APP_HAS_UI
        GTEST_SKIP() << "built without the desktop interface";
#endif
    }
    // Under the address sanitizer without its leak checker, as every Qt
    // program of the tests: Qt keeps its caches past the end of the process.
    std::vector<std::string> environment() const {
        return {bus.environment(), display.environment(), "QT_QPA_PLATFORM=offscreen",
                "XDG_CONFIG_HOME=" + config.path("config"), "ASAN_OPTIONS=detect_leaks=0"};
    }
    ChildProgram::Milliseconds limit{30000};

    VirtualDisplay display;
    PrivateSessionBus bus;
    TemporaryFolder config;
};

TEST_F(DesktopCommandModeTest, ACommandReachesTheRunningInstanceAndItsRouting) {
    ChildProgram tavlo({appExecutable()}, environment(), StandardError::merged);
    ASSERT_TRUE(tavlo.awaitLine("Event tap running", limit)) << tavlo.seen();
    ChildProgram client({appExecutable(), "play-pause"}, environment(), StandardError::merged);
    EXPECT_EQ(client.waitForExit(limit), 0) << client.readAll();
    // The key went through the capture to the coordinator, which decided on
    // it.
    EXPECT_TRUE(tavlo.awaitLine("[coordinator] info: media key: playPause down", limit))
        << tavlo.seen();
}

TEST_F(DesktopCommandModeTest, ASecondTavloOpensTheFirstOnesPanelAndEnds) {
    ChildProgram first({appExecutable()}, environment(), StandardError::merged);
    ASSERT_TRUE(first.awaitLine(kServing, limit)) << first.seen();
    ChildProgram second({appExecutable()}, environment(), StandardError::merged);
    EXPECT_EQ(second.waitForExit(limit), 0);
    EXPECT_NE(second.readAll().find("Another Tavlo runs; asked it to open its panel"),
              std::string::npos);
    EXPECT_TRUE(first.awaitLine("[desktop] info: Opening the panel, as another tavlo asks", limit))
        << first.seen();
}

TEST_F(DesktopCommandModeTest, WithNoInstanceACommandExitsOneWithItsLine) {
    struct Case {
        std::vector<std::string> environment;
        const char* what;
    };
    // A bus without Tavlo on it, and no bus at all.
    const std::vector<Case> cases{
        {environment(), "a bus without Tavlo"},
        {{"DBUS_SESSION_BUS_ADDRESS=unix:path=" + config.path("no-bus")}, "no bus"},
    };
    for (const Case& c : cases) {
        ChildProgram client({appExecutable(), "next"}, c.environment, StandardError::merged);
        EXPECT_EQ(client.waitForExit(limit), 1) << c.what;
        EXPECT_EQ(client.readAll(),
                  "tavlo: Tavlo is not running, so next went nowhere; start tavlo first\n")
            << c.what;
    }
}

TEST_F(DesktopCommandModeTest, TheBusGoingAwayLeavesTheProgramRunning) {
    auto ownBus = std::make_unique<PrivateSessionBus>();
    ChildProgram tavlo({appExecutable()},
                       {ownBus->environment(), display.environment(), "QT_QPA_PLATFORM=offscreen",
                        "XDG_CONFIG_HOME=" + config.path("config"), "ASAN_OPTIONS=detect_leaks=0"},
                       StandardError::merged);
    ASSERT_TRUE(tavlo.awaitLine(kServing, limit)) << tavlo.seen();
    ownBus.reset();
    EXPECT_TRUE(tavlo.awaitLine("Command mode: the session bus went away", limit)) << tavlo.seen();
    EXPECT_EQ(tavlo.waitForExit(ChildProgram::Milliseconds(0)), std::nullopt);
}

}  // namespace
}  // namespace tavlo
