#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesktopApplicationShell.h"
#include "RelaunchingLoop.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimWorkspace.h"
#include "permissions/AccessibilityPermission.h"
#include "platform/ApplicationDelegate.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

// A loop that "runs" by calling `body` and ends with `status`.
class ScriptedLoop final : public ApplicationLoop {
  public:
    ScriptedLoop(std::function<void()> body, int status)
        : body_(std::move(body)), status_(status) {}
    int run(std::shared_ptr<ApplicationDelegate>, int, char**) override {
        body_();
        return status_;
    }

  private:
    std::function<void()> body_;
    int status_;
};

class DesktopShellTest : public SimFixture {
  protected:
    std::shared_ptr<DesktopApplicationShell> makeShell() {
        return std::make_shared<DesktopApplicationShell>(mac->shell(), mac->workspace(),
                                                         [this] { ++loopsEnded; });
    }
    // Runs the program's loop, in which `body` happens, and returns the
    // arguments the program was started again with (none: not started).
    std::vector<std::vector<std::string>> runProgram(
        const std::shared_ptr<DesktopApplicationShell>& shell, std::function<void()> body,
        int* status = nullptr) {
        std::vector<std::vector<std::string>> relaunches;
        RelaunchingLoop loop(
            std::make_shared<ScriptedLoop>(std::move(body), 0), shell,
            {"tavlo", "--world", "w.json"},
            [&](const std::vector<std::string>& arguments) { relaunches.push_back(arguments); });
        int ended = loop.run(nullptr, 0, nullptr);
        if (status != nullptr) {
            *status = ended;
        }
        return relaunches;
    }

    int loopsEnded = 0;
};

// The panel's Quit: the loop ends with status 0, the Mac's copy of the
// application saw the request, and nothing starts again.
TEST_F(DesktopShellTest, QuitEndsTheLoopAndNothingStartsAgain) {
    auto shell = makeShell();
    int status = -1;
    auto relaunches = runProgram(
        shell, [&] { shell->terminate(); }, &status);
    EXPECT_EQ(loopsEnded, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mac->shell().terminationCount(), 1);
    EXPECT_TRUE(relaunches.empty());
}

struct OpenCase {
    const char* name;
    // Opened before the shell was made, then while the program ran.
    std::vector<SimWorkspace::OpenRecord> before;
    std::vector<SimWorkspace::OpenRecord> during;
    bool relaunches;
};

class DesktopShellOpens : public DesktopShellTest,
                          public ::testing::WithParamInterface<OpenCase> {};

void open(SimWorkspace& workspace, const SimWorkspace::OpenRecord& record) {
    if (record.isApplication) {
        OpenConfiguration configuration;
        configuration.createsNewApplicationInstance = record.newInstance;
        workspace.openApplication(record.target, configuration, nullptr);
    } else {
        workspace.openURL(record.target);
    }
}

// Only a new instance of this application's own bundle, asked for while the
// program ran, makes the program start again, with the arguments it had.
TEST_P(DesktopShellOpens, StartsAgainOnlyForANewInstanceOfItsOwnBundle) {
    for (const auto& record : GetParam().before) {
        open(mac->workspace(), record);
    }
    auto shell = makeShell();
    auto relaunches = runProgram(shell, [&] {
        for (const auto& record : GetParam().during) {
            open(mac->workspace(), record);
        }
        shell->terminate();
    });
    EXPECT_EQ(loopsEnded, 1);
    if (GetParam().relaunches) {
        ASSERT_EQ(relaunches.size(), 1u);
        EXPECT_EQ(relaunches[0], (std::vector<std::string>{"tavlo", "--world", "w.json"}));
    } else {
        EXPECT_TRUE(relaunches.empty());
    }
}

const std::string kOwnBundle = SimApplicationShell::kBundlePath;

INSTANTIATE_TEST_SUITE_P(
    Opens, DesktopShellOpens,
    ::testing::Values(
        OpenCase{"NewInstanceOfItself", {}, {{kOwnBundle, true, true}}, true},
        OpenCase{"ItselfWithoutANewInstance", {}, {{kOwnBundle, true, false}}, false},
        OpenCase{"AnotherApplication", {}, {{"/Applications/Spotify.app", true, true}}, false},
        OpenCase{"ItsPathAsAPage", {}, {{kOwnBundle, false, false}}, false},
        OpenCase{"NewInstanceBeforeTheProgramStarted", {{kOwnBundle, true, true}}, {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

// "Quit & Reopen Tavlo" asks the workspace for a new instance, then
// terminates from the main queue: the program ends its loop and starts again.
TEST_F(DesktopShellTest, ReopenFromThePermissionStepStartsTheProgramAgain) {
    auto shell = makeShell();
    auto relaunches = runProgram(shell, [&] {
        AccessibilityPermission::relaunch({*platform().workspace, *shell, *platform().processes});
        rt().runUntilIdle();
    });
    EXPECT_EQ(loopsEnded, 1);
    EXPECT_EQ(relaunches.size(), 1u);
}

// A loop that ended with a failure keeps its status when nothing starts again.
TEST_F(DesktopShellTest, TheInnerLoopsStatusStands) {
    auto shell = makeShell();
    RelaunchingLoop loop(std::make_shared<ScriptedLoop>([] {}, 3), shell, {"tavlo"},
                         [](const std::vector<std::string>&) { ADD_FAILURE(); });
    EXPECT_EQ(loop.run(nullptr, 0, nullptr), 3);
}

}  // namespace
}  // namespace tavlo
