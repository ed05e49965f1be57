#include "backends/linux/LinuxKeyCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppCoordinator.h"
#include "backends/linux/CommandMode.h"
#include "backends/linux/X11KeyGrab.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimStatusBar.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "support/MediaKeyRecorder.h"
#include "support/OtherKeyGrabber.h"
#include "support/PrivateSessionBus.h"
#include "support/VirtualDisplay.h"
#include "ui/panel/StatusItemController.h"

namespace tavlo {
namespace {

using DecodedKey = MediaKeyTap::DecodedKey;
using Capture = LinuxKeyCapture::Capture;

// The capture behind the tap, with command mode on a private bus handing it
// the bound commands' keys, as the program wires them.
class LinuxKeyCaptureTest : public ::testing::Test {
  protected:
    LinuxKeyCaptureTest() {
        tap->setDelegate(recorder);
        bool another = false;
        commands =
            CommandMode::serve({[weak = std::weak_ptr<LinuxKeyCapture>(capture)](MediaKey key) {
                                    if (auto live = weak.lock()) {
                                        live->sendCommandKey(key);
                                    }
                                },
                                {}},
                               another, bus.address());
    }
    ~LinuxKeyCaptureTest() override { tap->stop(); }

    int command(std::string word) {
        std::string program = "tavlo";
        char* argv[] = {program.data(), word.data(), nullptr};
        return CommandMode::runClient(2, argv, bus.address()).value_or(-1);
    }
    std::string lastKeyLine() {
        std::string last;
        for (const auto& record : context->log().memory().records()) {
            if (record.category == "keys") {
                last = record.message;
            }
        }
        return last;
    }

    ScopedContext context{Runtime::Mode::real};
    VirtualDisplay display;
    PrivateSessionBus bus;
    std::shared_ptr<LinuxKeyCapture> capture =
        std::make_shared<LinuxKeyCapture>(nullptr, std::make_shared<X11KeyGrab>(display.name()));
    std::shared_ptr<MediaKeyTap> tap = std::make_shared<MediaKeyTap>(*capture);
    std::shared_ptr<MediaKeyRecorder> recorder = std::make_shared<MediaKeyRecorder>();
    std::unique_ptr<CommandMode> commands;
};

TEST_F(LinuxKeyCaptureTest, GrabbedKeysAndCommandsBothReachTheTap) {
    ASSERT_TRUE(commands);
    ASSERT_TRUE(tap->start());
    EXPECT_EQ(capture->capture(), Capture::x11);
    EXPECT_EQ(lastKeyLine(), "Key capture: X11 key grabs");
    ASSERT_EQ(display.xdotool({"key", "XF86AudioPlay"}), 0);
    ASSERT_EQ(recorder->await(2).size(), 2u);
    ASSERT_EQ(command("next"), 0);
    EXPECT_EQ(recorder->await(4), (std::vector<DecodedKey>{{MediaKey::playPause, true, false},
                                                           {MediaKey::playPause, false, false},
                                                           {MediaKey::next, true, false},
                                                           {MediaKey::next, false, false}}));
}

// Another program holds XF86AudioPlay: the tap is refused, as the status item
// and onboarding report, and the bound commands still carry the keys.
TEST_F(LinuxKeyCaptureTest, ARefusedGrabLeavesTheCommands) {
    ASSERT_TRUE(commands);
    OtherKeyGrabber other(display.name());
    ASSERT_TRUE(other.grabPlay());
    EXPECT_FALSE(tap->start());
    EXPECT_EQ(capture->capture(), Capture::commandsOnly);
    EXPECT_EQ(lastKeyLine(),
              "Key capture: none; the media keys reach Tavlo through the commands bound to them");
    ASSERT_EQ(command("play-pause"), 0);
    ASSERT_EQ(command("previous"), 0);
    EXPECT_EQ(recorder->await(4), (std::vector<DecodedKey>{{MediaKey::playPause, true, false},
                                                           {MediaKey::playPause, false, false},
                                                           {MediaKey::previous, true, false},
                                                           {MediaKey::previous, false, false}}));
}

// The application over the capture, the simulated Mac for the rest: the
// refused grab is its refused tap, whose status item warns in this desktop's
// words, and a bound command still reaches the coordinator.
TEST_F(LinuxKeyCaptureTest, ARefusedGrabWarnsInTheStatusItemInThisDesktopsWords) {
    ASSERT_TRUE(commands);
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    mac->accessibility().setTrusted(true);
    platform().eventTaps = capture;
    platform().keyCapture = capture;
    Preferences::setHasCompletedOnboarding(true);
    Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));
    OtherKeyGrabber other(display.name());
    ASSERT_TRUE(other.grabPlay());

    auto statusItem = StatusItemController::create(StatusItemController::Services::of(platform()));
    std::shared_ptr<AppCoordinator> coordinator =
        AppCoordinator::make(platform(), {statusItem, nullptr, {}});
    coordinator->start();
    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_EQ(capture->keyCaptureReport(),
              (KeyCaptureStatus::Report{KeyCaptureStatus::Way::commandsOnly, "XF86AudioPlay"}));
    const StatusItemImage& image = mac->statusBar().lastItem()->image();
    EXPECT_EQ(image.name, "exclamationmark.triangle");
    EXPECT_EQ(image.accessibilityDescription,
              "Another program holds XF86AudioPlay (the desktop's own media keys, or another "
              "player's key helper), so Tavlo can't take the media keys. Quit it and reopen "
              "Tavlo, or bind tavlo play-pause, tavlo next and tavlo previous to them in the "
              "keyboard settings.");

    ASSERT_EQ(command("play-pause"), 0);
    EXPECT_TRUE(context->runtime().runUntil(
        [&] { return context->log().memory().contains("media key: playPause down"); },
        std::chrono::seconds(5)));
    coordinator->tap().stop();
    context->runtime().runUntilIdle();
}

TEST_F(LinuxKeyCaptureTest, ACommandBeforeAnyTapGoesNowhere) {
    ASSERT_TRUE(commands);
    ASSERT_EQ(command("play-pause"), 0);
    EXPECT_TRUE(recorder->await(1, std::chrono::milliseconds(0)).empty());
}

}  // namespace
}  // namespace tavlo
