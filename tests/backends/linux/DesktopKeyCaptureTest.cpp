// The desktop program with its real key capture: an X display of the test's
// own (Xvfb), a private session bus without a desktop portal, a real mpv, and
// the media keys pressed on the display by xdotool.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChangeWaiter.h"
#include "FakeMprisPlayer.h"
#include "RealMpv.h"
#include "backends/linux/MprisPlayers.h"
#include "base/Context.h"
#include "support/ChildProgram.h"
#include "support/OtherKeyGrabber.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryFolder.h"
#include "support/TestPaths.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using StandardError = ChildProgram::StandardError;

constexpr const char* kPortalAbsent = "Key capture: the desktop portal offers no global shortcuts";
constexpr const char* kGrabbed = "Key capture: X11 key grabs";
constexpr const char* kTapRunning = "[coordinator] info: Event tap running";
constexpr const char* kRouting = "[coordinator] info: Routing media keys";
constexpr const char* kOtherPlayer = "org.mpris.MediaPlayer2.alpha";

// `tavlo` as a user starts it on an X desktop (its windows on the display),
// with settings of its own; the test follows mpv on the same bus.
class DesktopKeyCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef TAVLO_APP_HAS_UI
        GTEST_SKIP() << "built without the desktop interface";
#endif
        ASSERT_TRUE(mpv.process->started());
        ASSERT_TRUE(players);
        ASSERT_TRUE(
            mpvIs([](const MprisPlayer& p) { return p.isPlaying() && p.title == "tone-a.wav"; }));
    }

    // Starts the program with `selection` stored as the user's choice, after
    // onboarding; with none stored, for its first launch.
    std::unique_ptr<ChildProgram> startTavlo(const std::string& selection) {
        std::filesystem::create_directories(config.path("config/tavlo"));
        if (!selection.empty()) {
            TemporaryFolder::write(settingsFile(), R"({"selectedTargetAppID": ")" + selection +
                                                       R"(", "hasCompletedOnboarding": true})");
        }
        // Under the address sanitizer without its leak checker, as every Qt
        // program of the tests.
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{appExecutable()},
            std::vector<std::string>{bus.environment(), display.environment(),
                                     "XDG_CONFIG_HOME=" + config.path("config"),
                                     "ASAN_OPTIONS=detect_leaks=0"},
            StandardError::merged);
    }
    // Whether the tap runs and the routing is chosen, in whichever order: a
    // key pressed before both goes to the desktop, not to a player.
    bool awaitKeysRouted(ChildProgram& tavlo) {
        bool tap = false;
        bool routing = false;
        while (!tap || !routing) {
            std::optional<std::string> line = tavlo.lineHolding("[coordinator] info: ", limit);
            if (!line) {
                return false;
            }
            tap = tap || line->find(kTapRunning) != std::string::npos;
            routing = routing || line->find(kRouting) != std::string::npos;
        }
        return true;
    }
    bool mpvIs(const std::function<bool(const MprisPlayer&)>& check) {
        return waiter->waitUntil(
            [&] {
                for (const MprisPlayer& p : players->players()) {
                    if (p.busName == RealMpv::kBusName) {
                        return check(p);
                    }
                }
                return false;
            },
            limit);
    }
    int press(const std::string& keysym) {
        return display.xdotool({"key", keysym});
    }
    std::string settingsFile() const {
        return config.path("config/tavlo/defaults.json");
    }

    ChildProgram::Milliseconds limit{20000};
    ScopedContext context{Runtime::Mode::real};
    VirtualDisplay display;
    PrivateSessionBus bus;
    TemporaryFolder config;
    RealMpv mpv{bus.address()};
    std::shared_ptr<MprisPlayers> players = MprisPlayers::connect(bus.address());
    std::unique_ptr<ChangeWaiter> waiter =
        players ? std::make_unique<ChangeWaiter>(players->changed) : nullptr;
};

TEST_F(DesktopKeyCaptureTest, TheGrabbedKeysDriveMpv) {
    std::unique_ptr<ChildProgram> tavlo = startTavlo("auto");
    // Without a portal on the bus the capture falls back to the grab, and
    // says both.
    ASSERT_TRUE(tavlo->awaitLine(kPortalAbsent, limit)) << tavlo->seen();
    ASSERT_TRUE(tavlo->awaitLine(kGrabbed, limit)) << tavlo->seen();
    ASSERT_TRUE(awaitKeysRouted(*tavlo)) << tavlo->seen();

    ASSERT_EQ(press("XF86AudioPlay"), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.playbackStatus == "Paused"; }))
        << tavlo->readAll(ChildProgram::Milliseconds(300));
    ASSERT_EQ(press("XF86AudioPlay"), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.isPlaying(); }));
    ASSERT_EQ(press("XF86AudioNext"), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.title == "tone-b.wav"; }));
    ASSERT_EQ(press("XF86AudioPrev"), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.title == "tone-a.wav"; }));
}

TEST_F(DesktopKeyCaptureTest, PinnedToAnotherPlayerMpvIsUntouched) {
    FakeMprisPlayer::State state;
    state.identity = "Alpha";
    state.title = "Alpha track";
    FakeMprisPlayer alpha(bus.address(), kOtherPlayer, state);
    std::unique_ptr<ChildProgram> tavlo = startTavlo(kOtherPlayer);
    ASSERT_TRUE(awaitKeysRouted(*tavlo)) << tavlo->seen();

    ASSERT_EQ(press("XF86AudioPlay"), 0);
    ASSERT_EQ(press("XF86AudioNext"), 0);
    EXPECT_EQ(alpha.waitForCalls(2, static_cast<int>(limit.count())),
              (std::vector<std::string>{"PlayPause", "Next"}))
        << tavlo->readAll(ChildProgram::Milliseconds(300));
    EXPECT_TRUE(
        mpvIs([](const MprisPlayer& p) { return p.isPlaying() && p.title == "tone-a.wav"; }));
}

// The first launch's onboarding ends with its window; Tavlo stays in the tray
// with the keys.
TEST_F(DesktopKeyCaptureTest, FinishingOnboardingLeavesTavloRunning) {
    std::unique_ptr<ChildProgram> tavlo = startTavlo({});
    ASSERT_TRUE(tavlo->awaitLine("First launch; showing onboarding", limit)) << tavlo->seen();
    ASSERT_TRUE(tavlo->awaitLine(kTapRunning, limit)) << tavlo->seen();
    // The done step's button answers Return once the window is on the
    // display; until then xdotool finds no window.
    bool finished = false;
    for (int attempt = 0; attempt < 200 && !finished; ++attempt) {
        display.xdotool({"search", "--name", "^Welcome to Tavlo$", "windowfocus", "key", "Return"});
        finished = TemporaryFolder::read(settingsFile()).find(R"("hasCompletedOnboarding":true)") !=
                   std::string::npos;
    }
    ASSERT_TRUE(finished) << tavlo->readAll(ChildProgram::Milliseconds(300));

    ASSERT_EQ(press("XF86AudioPlay"), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.playbackStatus == "Paused"; }));
    ChildProgram client({appExecutable(), "play-pause"}, {bus.environment()});
    EXPECT_EQ(client.waitForExit(limit), 0) << tavlo->readAll(ChildProgram::Milliseconds(300));
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.isPlaying(); }));
    EXPECT_EQ(tavlo->waitForExit(ChildProgram::Milliseconds(0)), std::nullopt);
}

// Another X client holds XF86AudioPlay before Tavlo starts: the grab is
// refused and said so, and the bound commands still reach mpv.
TEST_F(DesktopKeyCaptureTest, ARefusedGrabLeavesTheCommands) {
    OtherKeyGrabber other(display.name());
    ASSERT_TRUE(other.grabPlay());
    std::unique_ptr<ChildProgram> tavlo = startTavlo("auto");
    // The name is served before the application starts its tap.
    ASSERT_TRUE(tavlo->awaitLine("Command mode: serving app.tavlo.Tavlo", limit)) << tavlo->seen();
    ASSERT_TRUE(
        tavlo->awaitLine("[keys] error: X11 key grab: XF86AudioPlay is grabbed by another "
                         "program; the media keys stay with it",
                         limit))
        << tavlo->seen();
    ASSERT_TRUE(tavlo->awaitLine("[coordinator] error: Event tap creation failed", limit))
        << tavlo->seen();

    ChildProgram client({appExecutable(), "play-pause"}, {bus.environment()});
    EXPECT_EQ(client.waitForExit(limit), 0);
    EXPECT_TRUE(mpvIs([](const MprisPlayer& p) { return p.playbackStatus == "Paused"; }))
        << tavlo->readAll(ChildProgram::Milliseconds(300));
}

}  // namespace
}  // namespace tavlo
