#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppCoordinator.h"
#include "backends/posix/PosixProcessLauncher.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimWorkspace.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"
#include "keys/MediaKeyTap.h"
#include "platform/ProcessLauncher.h"
#include "settings/Preferences.h"
#include "support/PrivateSessionBus.h"
#include "support/SimFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestPaths.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using Outcome = SimEventTapService::Outcome;
using KeyPhase = SimEventTapService::KeyPhase;

const std::string kTidalBundle = "com.tidal.desktop";

class AppDelegateTest : public SimFixture {
  protected:
    AppDelegateTest() {
        mac->accessibility().setTrusted(true);
        mac->workspace().install(kTidalBundle, "TIDAL");
        mac->workspace().launch(kTidalBundle, "TIDAL");
        Preferences::setSelectedTargetAppID("tidal");
        // Made once the world is set up: the coordinator reads the trust.
        delegate = std::make_shared<AppDelegate>(platform());
    }
    // Stops the tap and lets its thread finish before the context goes.
    ~AppDelegateTest() override {
        delegate->coordinator()->tap().stop();
        rt().runUntilIdle();
    }

    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, MakesTheCoordinatorAndStartsItWhenLaunchingHasFinished) {
    ASSERT_NE(delegate->coordinator(), nullptr);
    AppCoordinator& coordinator = *delegate->coordinator();
    EXPECT_FALSE(coordinator.tap().isRunning());
    EXPECT_TRUE(mac->eventTaps().requests().empty()) << "making the coordinator touches nothing";
    EXPECT_EQ(coordinator.currentTargetID(), std::nullopt);
    EXPECT_TRUE(logs().messages("coordinator").empty());

    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(coordinator.tap().isRunning());
    EXPECT_EQ(mac->eventTaps().taps().size(), 1u);
    EXPECT_EQ(coordinator.currentTargetID(), "tidal");
    EXPECT_EQ(logs().messages("coordinator"),
              (std::vector<std::string>{"First launch; showing onboarding", "Event tap running",
                                        "Routing media keys to TIDAL"}));

    // The started coordinator is the tap's delegate: a key reaches TIDAL.
    auto& taps = mac->eventTaps();
    EXPECT_EQ(taps.inject(SimEventTapService::mediaKeyEvent(MediaKey::next, KeyPhase::down)),
              Outcome::swallowed);
    EXPECT_EQ(taps.inject(SimEventTapService::mediaKeyEvent(MediaKey::next, KeyPhase::up)),
              Outcome::swallowed);
    rt().advance(seconds(1));
    EXPECT_EQ(mac->keyEvents().receivedBy(kTidalBundle).size(), 2u);
}

// The program itself on Linux: its entry point runs the delegate in the
// application loop with the keys grabbed on a display and the settings in the
// user's configuration folder, and a stop request ends the loop with status 0.
TEST(Program, StartsTheCoordinatorInItsLoopAndEndsCleanlyOnSigterm) {
    // The test's own thread waits for the program it starts.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    ScopedContext context(Runtime::Mode::real);
    VirtualDisplay display;
    PrivateSessionBus bus;
    TemporaryFolder config;
    std::filesystem::create_directory(config.path("tavlo"));
    // Onboarding was completed before: the built-in world keeps its grant, and
    // the tap starts with the coordinator.
    TemporaryFolder::write(config.path("tavlo/defaults.json"),
                           R"({"selectedTargetAppID": "tidal", "hasCompletedOnboarding": true})");
    constexpr std::string_view kTapRunning = "[coordinator] info: Event tap running\n";
    constexpr std::string_view kRouting = "[coordinator] info: Routing media keys to TIDAL\n";
    struct Output {
        std::mutex mutex;
        std::string text;
        bool started = false;
    };
    auto output = std::make_shared<Output>();
    auto started = std::make_shared<Semaphore>(0);

    LaunchRequest request;
    // The child inherits the environment: env points it at the folder above.
    request.executable = "/usr/bin/env";
    request.arguments = {display.environment(), bus.environment(),
                         "XDG_CONFIG_HOME=" + config.path(""), "QT_QPA_PLATFORM=offscreen",
                         appExecutable()};
    request.standardOutput = OutputMode::nullDevice;
    request.standardError = OutputMode::pipe;
    request.onErrorOutput = [output, started, kRouting](std::string_view chunk) {
        std::lock_guard<std::mutex> guard(output->mutex);
        output->text.append(chunk);
        if (!output->started && output->text.find(kRouting) != std::string::npos) {
            output->started = true;
            started->signal();
        }
    };
    PosixProcessLauncher launcher;
    std::string error;
    std::shared_ptr<ChildProcess> child = launcher.launch(request, error);
    ASSERT_NE(child, nullptr) << error;

    bool ready = started->waitFor(seconds(5));
    child->terminate();
    std::optional<ProcessExit> exit = child->waitUntilExit(seconds(5));
    std::lock_guard<std::mutex> guard(output->mutex);
    ASSERT_TRUE(ready) << output->text;
    EXPECT_EQ(exit, (ProcessExit{TerminationReason::exit, 0})) << output->text;
    std::size_t tap = output->text.find(kTapRunning);
    std::size_t routing = output->text.find(kRouting);
    ASSERT_NE(tap, std::string::npos) << output->text;
    EXPECT_LT(tap, routing) << output->text;
    EXPECT_EQ(output->text.find(kTapRunning, tap + 1), std::string::npos) << "started once";
    EXPECT_EQ(output->text.find(kRouting, routing + 1), std::string::npos) << "started once";
}

}  // namespace
}  // namespace tavlo
