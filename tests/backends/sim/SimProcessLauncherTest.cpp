#include "backends/sim/SimProcessLauncher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "backends/sim/SimProcess.h"
#include "base/ThreadCheck.h"
#include "platform/Platform.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Process = std::shared_ptr<SimProcess>;

class SimProcessLauncherTest : public SimFixture {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    std::shared_ptr<ChildProcess> launch(const std::string& executable,
                                         std::vector<std::string> arguments = {}) {
        LaunchRequest request;
        request.executable = executable;
        request.arguments = std::move(arguments);
        std::string error;
        auto child = platform().processes->launch(request, error);
        EXPECT_NE(child, nullptr) << error;
        return child;
    }
    SimProcessLauncher& processes() { return mac->processes(); }
};

TEST_F(SimProcessLauncherTest, RecordsAndLogsEveryLaunchThroughThePlatform) {
    processes().registerProgram("/usr/bin/osascript", [](const Process&) {});
    launch("/usr/bin/osascript", {"-e", "return 1"});
    launch("/usr/bin/osascript", {"-e", "line one\nline two"});
    std::string error;
    LaunchRequest unknown;
    unknown.executable = "/usr/local/bin/not-installed";
    EXPECT_EQ(platform().processes->launch(unknown, error), nullptr);

    using Record = SimProcessLauncher::LaunchRecord;
    EXPECT_EQ(processes().launches(),
              (std::vector<Record>{{"/usr/bin/osascript", {"-e", "return 1"}},
                                   {"/usr/bin/osascript", {"-e", "line one\nline two"}}}));
    EXPECT_EQ(processes().launches("/usr/local/bin/not-installed"), std::vector<Record>());
    EXPECT_EQ(logs().messages("sim"),
              (std::vector<std::string>{
                  "ran /usr/bin/osascript -e return 1", "ran /usr/bin/osascript -e line one \u2026",
                  "cannot run /usr/local/bin/not-installed: no such program"}));

    processes().unregisterProgram("/usr/bin/osascript");
    LaunchRequest gone;
    gone.executable = "/usr/bin/osascript";
    EXPECT_EQ(platform().processes->launch(gone, error), nullptr);
}

TEST_F(SimProcessLauncherTest, ProgramsTakeVirtualTime) {
    processes().registerProgram("/usr/bin/perl", [](const Process& p) {
        if (p->sleep(seconds(1.3))) {
            p->writeOutput("done\n");
            p->exit(2);
        }
    });
    auto child = launch("/usr/bin/perl");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->waitUntilExit(seconds(1.0)), std::nullopt);
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
    EXPECT_EQ(child->waitUntilExit(), (ProcessExit{TerminationReason::exit, 2}));
    EXPECT_DOUBLE_EQ(elapsed(), 1.3);
    EXPECT_EQ(child->readToEnd(StandardStream::output), "done\n");
}

TEST_F(SimProcessLauncherTest, TerminateCutsASleepShortAndDropsWhatFollows) {
    std::atomic<bool> sleptThrough{true};
    processes().registerProgram("/usr/bin/osascript", [&](const Process& p) {
        sleptThrough = p->sleep(seconds(10));
        EXPECT_TRUE(p->terminationRequested());
        p->writeOutput("too late\n");
        p->exit(0);
    });
    auto child = launch("/usr/bin/osascript");
    ASSERT_NE(child, nullptr);
    rt().advance(seconds(2));
    child->terminate();
    EXPECT_EQ(child->waitUntilExit(), (ProcessExit{TerminationReason::uncaughtSignal, SIGTERM}));
    rt().runUntilIdle();
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    EXPECT_FALSE(sleptThrough);
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
}

TEST_F(SimProcessLauncherTest, RunningProcessesAreTheOnesNotEnded) {
    processes().registerProgram("/usr/bin/perl", [](const Process& p) {
        if (p->arguments() == std::vector<std::string>{"stream"}) {
            p->waitUntilEnded();
        }
    });
    auto first = launch("/usr/bin/perl", {"stream"});
    auto once = launch("/usr/bin/perl", {"get"});
    auto second = launch("/usr/bin/perl", {"stream"});
    ASSERT_TRUE(once && once->waitUntilExit());

    auto running = processes().runningProcesses();
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0]->processIdentifier(), first->processIdentifier());
    EXPECT_EQ(running[1]->processIdentifier(), second->processIdentifier());

    // Ended from outside, as pkill would.
    running[0]->terminate();
    EXPECT_EQ(first->waitUntilExit(), (ProcessExit{TerminationReason::uncaughtSignal, SIGTERM}));
    EXPECT_EQ(processes().runningProcesses().size(), 1u);
}

}  // namespace
}  // namespace tavlo
