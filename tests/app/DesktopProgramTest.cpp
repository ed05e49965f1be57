#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/posix/PosixProcessLauncher.h"
#include "base/Context.h"
#include "base/Semaphore.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
const Duration kLimit = seconds(30);

// A child's output gathered as it comes, with a latch for the first time
// it holds a text. The handler shares the gathered state, since a child's
// reader may still deliver its end of stream after the exit was seen, when
// the test's own copy is gone.
class Watched {
  public:
    explicit Watched(std::string awaited) : state_(std::make_shared<State>()) {
        state_->awaited = std::move(awaited);
    }
    OutputHandler handler() const {
        return [state = state_](std::string_view chunk) {
            std::lock_guard<std::mutex> guard(state->mutex);
            state->text.append(chunk);
            if (!state->signalled && state->text.find(state->awaited) != std::string::npos) {
                state->signalled = true;
                state->seen.signal();
            }
        };
    }
    bool waitFor(Duration limit) const { return state_->seen.waitFor(limit); }
    std::string snapshot() const {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->text;
    }
    bool holdsAwaited() const { return snapshot().find(state_->awaited) != std::string::npos; }

  private:
    struct State {
        std::mutex mutex;
        std::string text;
        std::string awaited;
        Semaphore seen{0};
        bool signalled = false;
    };
    std::shared_ptr<State> state_;
};

// Ends, by its own process, each child the test started and still runs.
struct Children {
    std::vector<std::shared_ptr<ChildProcess>> started;
    ~Children() {
        for (const auto& child : started) {
            child->terminate();
            child->waitUntilExit(seconds(5));
        }
    }
};

// The desktop program on a virtual display of its own: it starts with the
// onboarding window on screen, opens its panel when asked, and a stop
// request ends it with status 0.
TEST(DesktopProgram, ShowsTheOnboardingWindowAndThePanelAndEndsCleanlyOnSigterm) {
#ifndef TAVLO_APP_HAS_UI
    GTEST_SKIP() << "built without the desktop interface";
#endif
    if (!std::filesystem::exists(kXvfb) || !std::filesystem::exists(kXwininfo)) {
        GTEST_SKIP() << "no Xvfb or xwininfo here";
    }
    ScopedContext context(Runtime::Mode::real);
    PosixProcessLauncher launcher;
    Children children;
    std::string error;

    // Xvfb picks a free display and writes its number to the given descriptor.
    Watched display("\n");
    LaunchRequest xvfb;
    xvfb.executable = kXvfb;
    xvfb.arguments = {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    xvfb.onOutput = display.handler();
    auto server = launcher.launch(xvfb, error);
    ASSERT_NE(server, nullptr) << error;
    children.started.push_back(server);
    ASSERT_TRUE(display.waitFor(kLimit)) << "Xvfb reported no display";
    std::string number = display.snapshot();
    number.erase(number.find('\n'));
    const std::string screen = ":" + number;

    TemporaryFolder config;
    // After the start, which shows onboarding on a first launch.
    Watched log("[desktop] info: Opening the panel, as TAVLO_OPEN_PANEL asks");
    LaunchRequest app;
    app.executable = "/usr/bin/env";
    // No session bus: a Tavlo the user runs on theirs would otherwise take
    // this one for a second instance.
    app.arguments = {"DISPLAY=" + screen, "XDG_CONFIG_HOME=" + config.path(""),
                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + config.path("no-bus"),
                     "TAVLO_OPEN_PANEL=1", TAVLO_APP_EXECUTABLE};
    app.standardOutput = OutputMode::nullDevice;
    app.standardError = OutputMode::pipe;
    app.onErrorOutput = log.handler();
    auto program = launcher.launch(app, error);
    ASSERT_NE(program, nullptr) << error;
    children.started.push_back(program);
    ASSERT_TRUE(log.waitFor(kLimit)) << log.snapshot();

    // The windows reach the display a moment after the line: ask the server
    // until it shows each, a bounded number of times.
    auto viewable = [&](const std::string& name) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            Watched info("IsViewable");
            LaunchRequest query;
            query.executable = kXwininfo;
            query.arguments = {"-display", screen, "-name", name};
            query.onOutput = info.handler();
            query.standardError = OutputMode::nullDevice;
            std::string launchError;
            auto child = launcher.launch(query, launchError);
            if (child == nullptr) {
                ADD_FAILURE() << launchError;
                return false;
            }
            auto ended = child->waitUntilExit(kLimit);
            if (ended && ended->reason == TerminationReason::exit && ended->status == 0 &&
                info.holdsAwaited()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(viewable("Welcome to Tavlo")) << log.snapshot();
    // Without a tray on this display, the control window's status item
    // still opens the panel (here at start, as asked through the
    // environment).
    EXPECT_TRUE(viewable("Tavlo panel")) << log.snapshot();

    program->terminate();
    auto exit = program->waitUntilExit(kLimit);
    EXPECT_EQ(exit, (ProcessExit{TerminationReason::exit, 0})) << log.snapshot();
}

}  // namespace
}  // namespace tavlo
