#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/posix/PosixProcessLauncher.h"
#include "base/Context.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"
#include "support/TemporaryFolder.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
constexpr const char* kXdotool = "/usr/bin/xdotool";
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

// The desktop program on a virtual display of its own, started with its
// panel open on a first launch (onboarding on screen too).
class DesktopProgramTest : public ::testing::Test {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    void SetUp() override {
#ifndef TAVLO_APP_HAS_UI
        GTEST_SKIP() << "built without the desktop interface";
#endif
        ASSERT_TRUE(std::filesystem::exists(kXvfb) && std::filesystem::exists(kXwininfo))
            << "no Xvfb or xwininfo here (scripts/bootstrap.sh installs them)";
    }

    // Starts Xvfb and the program, and waits until the panel was opened.
    void start() {
        std::string error;
        // Xvfb picks a free display and writes its number to the given descriptor.
        Watched display("\n");
        LaunchRequest xvfb;
        xvfb.executable = kXvfb;
        // -noreset: a server resets when its last client leaves (an xwininfo
        // that looked before the program connected) and turns away a client
        // that connects meanwhile.
        xvfb.arguments = {"-displayfd", "1",       "-noreset", "-nolisten",
                          "tcp",        "-screen", "0",        "1024x768x24"};
        xvfb.onOutput = display.handler();
        auto server = launcher.launch(xvfb, error);
        ASSERT_NE(server, nullptr) << error;
        children.started.push_back(server);
        ASSERT_TRUE(display.waitFor(kLimit)) << "Xvfb reported no display";
        std::string number = display.snapshot();
        number.erase(number.find('\n'));
        screen = ":" + number;

        LaunchRequest app;
        app.executable = "/usr/bin/env";
        // No session bus: a Tavlo the user runs on theirs would otherwise take
        // this one for a second instance.
        app.arguments = {"DISPLAY=" + screen, "XDG_CONFIG_HOME=" + config.path(""),
                         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + config.path("no-bus"),
                         "TAVLO_OPEN_PANEL=1", appExecutable()};
        app.standardOutput = OutputMode::nullDevice;
        app.standardError = OutputMode::pipe;
        app.onErrorOutput = log.handler();
        program = launcher.launch(app, error);
        ASSERT_NE(program, nullptr) << error;
        children.started.push_back(program);
        ASSERT_TRUE(log.waitFor(kLimit)) << log.snapshot();
    }

    // Runs a tool against the display; whether it ended with status 0 and,
    // when `awaited` is given, wrote it.
    bool runTool(const std::string& tool, const std::vector<std::string>& arguments,
                 const std::string& awaited = {}) {
        Watched output(awaited);
        LaunchRequest query;
        query.executable = "/usr/bin/env";
        query.arguments = {"DISPLAY=" + screen, tool};
        query.arguments.insert(query.arguments.end(), arguments.begin(), arguments.end());
        query.onOutput = output.handler();
        query.standardError = OutputMode::nullDevice;
        std::string launchError;
        auto child = launcher.launch(query, launchError);
        if (child == nullptr) {
            ADD_FAILURE() << launchError;
            return false;
        }
        auto ended = child->waitUntilExit(kLimit);
        return ended && ended->reason == TerminationReason::exit && ended->status == 0 &&
               (awaited.empty() || output.holdsAwaited());
    }

    // The windows reach the display a moment after the line: ask the server
    // until it shows each, a bounded number of times.
    bool viewable(const std::string& name) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (runTool(kXwininfo, {"-display", screen, "-name", name}, "IsViewable")) {
                return true;
            }
        }
        return false;
    }

    ScopedContext context{Runtime::Mode::real};
    PosixProcessLauncher launcher;
    Children children;
    TemporaryFolder config;
    std::string screen;
    // After the start, which shows onboarding on a first launch.
    Watched log{"[desktop] info: Opening the panel, as TAVLO_OPEN_PANEL asks"};
    std::shared_ptr<ChildProcess> program;
};

// It starts with the onboarding window on screen, opens its panel when
// asked, and a stop request ends it with status 0.
TEST_F(DesktopProgramTest, ShowsTheOnboardingWindowAndThePanelAndEndsCleanlyOnSigterm) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(viewable("Welcome to Tavlo")) << log.snapshot();
    // Without a tray on this display, the control window's status item
    // still opens the panel (here at start, as asked through the
    // environment).
    EXPECT_TRUE(viewable("Tavlo panel")) << log.snapshot();

    program->terminate();
    auto exit = program->waitUntilExit(kLimit);
    EXPECT_EQ(exit, (ProcessExit{TerminationReason::exit, 0})) << log.snapshot();
}

// The panel's Quit (its key, Command-Q, typed into the open panel) ends the
// program with status 0.
TEST_F(DesktopProgramTest, QuitInThePanelEndsTheProgram) {
    ASSERT_TRUE(std::filesystem::exists(kXdotool))
        << "no xdotool here (scripts/bootstrap.sh installs it)";
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(viewable("Tavlo panel")) << log.snapshot();

    // Focus is given directly (no window manager here); xdotool's own status
    // is not asked for, since the window may be gone before it is done.
    runTool(kXdotool, {"search", "--name", "^Tavlo panel$", "windowfocus", "key", "super+q"});
    auto exit = program->waitUntilExit(kLimit);
    EXPECT_EQ(exit, (ProcessExit{TerminationReason::exit, 0})) << log.snapshot();
    EXPECT_NE(log.snapshot().find("Tavlo asked to terminate"), std::string::npos) << log.snapshot();
}

struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // What the program writes to standard output.
    std::string output;
};

class DesktopProgramLine : public ::testing::TestWithParam<LineCase> {};

// The usage on request ends the program with status 0; a line it does not
// take (a scenario file without --world among them) with status 2, before
// any window opens.
TEST_P(DesktopProgramLine, ShowsTheUsageOrRefusesTheLine) {
    // The test's own thread waits for the program it starts.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
#ifndef TAVLO_APP_HAS_UI
    GTEST_SKIP() << "built without the desktop interface";
#endif
    ScopedContext context(Runtime::Mode::real);
    PosixProcessLauncher launcher;
    Watched output(GetParam().output);
    LaunchRequest app;
    // Were the line taken, the program would start offscreen, and the
    // deadline would end the test.
    app.executable = "/usr/bin/env";
    TemporaryFolder config;
    app.arguments = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config.path(""),
                     appExecutable()};
    app.arguments.insert(app.arguments.end(), GetParam().arguments.begin(),
                         GetParam().arguments.end());
    app.onOutput = output.handler();
    app.standardError = OutputMode::nullDevice;
    std::string error;
    auto child = launcher.launch(app, error);
    ASSERT_NE(child, nullptr) << error;
    auto exit = child->waitUntilExit(kLimit);
    if (!exit) {
        child->terminate();
        child->waitUntilExit(seconds(5));
    }
    EXPECT_EQ(exit, (ProcessExit{TerminationReason::exit, GetParam().status}));
    EXPECT_EQ(output.snapshot().find(GetParam().output), 0u) << output.snapshot();
}

INSTANTIATE_TEST_SUITE_P(Lines, DesktopProgramLine,
                         ::testing::Values(LineCase{"Help", {"--help"}, 0, "usage: tavlo"},
                                           LineCase{
                                               "FileWithoutWorld", {"first-launch.json"}, 2, ""},
                                           LineCase{"UnknownOption", {"--verbose"}, 2, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
