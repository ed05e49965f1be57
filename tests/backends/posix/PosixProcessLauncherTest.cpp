#include "backends/posix/PosixProcessLauncher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/ThreadCheck.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

const Duration kLimit = seconds(5);
const ProcessExit kTerminated{TerminationReason::uncaughtSignal, 15};

std::string fixture(const std::string& name) {
    return fixturesFolder() + "/process/" + name;
}

class PosixProcessLauncherTest : public ::testing::Test {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    std::shared_ptr<ChildProcess> launch(const std::string& name,
                                         std::vector<std::string> arguments = {}) {
        LaunchRequest request;
        request.executable = fixture(name);
        request.arguments = std::move(arguments);
        request.standardError = OutputMode::pipe;
        std::string error;
        auto child = launcher->launch(request, error);
        EXPECT_NE(child, nullptr) << error;
        return child;
    }

    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<PosixProcessLauncher> launcher = std::make_shared<PosixProcessLauncher>();
};

// Descriptors this test process holds without close-on-exec (those it was
// started with): any child inherits them, whoever launches it.
std::set<int> inheritableDescriptors() {
    std::set<int> open;
    for (int fd = 3; fd < 1024; ++fd) {
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
            open.insert(fd);
        }
    }
    return open;
}

TEST_F(PosixProcessLauncherTest, ChildrenInheritNoPipeOfAnotherChild) {
    const std::set<int> allowed = inheritableDescriptors();
    auto running = launch("never-exits.sh");  // its pipes stay open meanwhile
    ASSERT_NE(running, nullptr);
    auto lister = launch("open-descriptors.pl");
    ASSERT_NE(lister, nullptr);
    std::istringstream listed(lister->readToEnd(StandardStream::output));
    EXPECT_EQ(lister->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, 0}));

    for (int fd; listed >> fd;) {
        EXPECT_TRUE(allowed.count(fd) > 0) << "the child inherited descriptor " << fd;
    }
    running->terminate();
    EXPECT_EQ(running->waitUntilExit(kLimit), kTerminated);
}

TEST_F(PosixProcessLauncherTest, FilesThatCannotRunFailAtLaunchWithTheSystemsReason) {
    struct Case {
        std::string executable;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {fixture("not-executable.txt"), "Permission denied"},
        {fixturesFolder(), "Permission denied"},
        {"", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        LaunchRequest request;
        request.executable = c.executable;
        std::string error;
        EXPECT_EQ(launcher->launch(request, error), nullptr);
        EXPECT_EQ(error, "launching " + c.executable + " failed: " + c.reason);
    }
}

// Restores the calling thread's signal mask and SIGTERM's action.
class IgnoredTerminationSignal {
  public:
    IgnoredTerminationSignal() {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, &mask_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGTERM, &ignore, &action_);
    }
    ~IgnoredTerminationSignal() {
        sigaction(SIGTERM, &action_, nullptr);
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }

  private:
    sigset_t mask_;
    struct sigaction action_ {};
};

TEST_F(PosixProcessLauncherTest, ChildStartsWithDefaultSignalsWhateverTheLauncherHas) {
    std::shared_ptr<ChildProcess> child;
    {
        IgnoredTerminationSignal ignored;
        child = launch("never-exits.sh");
    }
    ASSERT_NE(child, nullptr);
    child->terminate();
    EXPECT_EQ(child->waitUntilExit(kLimit), kTerminated);
}

TEST_F(PosixProcessLauncherTest, ConcurrentLaunchesKeepTheirOutputApart) {
    // A pipe end leaked into a long-lived child would keep another child's
    // output from ever ending; every read below is bounded.
    constexpr std::size_t kLaunches = 24;
    std::mutex mutex;
    std::vector<std::shared_ptr<ChildProcess>> sleepers;
    std::vector<std::string> failures;
    concurrentPerform(kLaunches, [&](std::size_t i) {
        auto sleeper = launch("never-exits.sh");
        std::string word = "child " + std::to_string(i);
        auto printer = launch("print-arguments.sh", {word});
        std::optional<ProcessExit> exit =
            printer ? printer->waitUntilExit(kLimit) : std::optional<ProcessExit>();
        std::string output = exit ? printer->readToEnd(StandardStream::output) : "";
        std::lock_guard<std::mutex> guard(mutex);
        sleepers.push_back(sleeper);
        if (output != word + "\n") {
            failures.push_back(word + " read \"" + output + "\"");
        }
    });
    EXPECT_EQ(failures, std::vector<std::string>());
    for (const auto& sleeper : sleepers) {
        ASSERT_NE(sleeper, nullptr);
        sleeper->terminate();
        EXPECT_EQ(sleeper->waitUntilExit(kLimit), kTerminated);
    }
}

}  // namespace
}  // namespace tavlo
