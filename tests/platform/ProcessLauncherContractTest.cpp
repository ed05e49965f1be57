// What every process launcher promises, run against the real launcher (real
// children, real time) and the simulated one (programs, virtual time).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/posix/PosixProcessLauncher.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "base/Context.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"
#include "platform/ProcessLauncher.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

// Both backends offer the same programs under the same names:
// - "print-arguments": prints each argument on a line of its own;
// - "exit-with": "out\n" to standard output, "err\n" to standard error, then
//   exits with the status given as its argument;
// - "never-exits": stays until it is signalled;
// - "stream": "line 1\n" to "line 3\n", then stays until it is signalled;
// - "flood": 1 MiB of "0123456789abcdef" to each stream, interleaved.
constexpr std::size_t kFloodBytes = 1024 * 1024;

std::string floodText() {
    std::string text;
    while (text.size() < kFloodBytes) {
        text += "0123456789abcdef";
    }
    return text;
}

struct RealProcesses {
    static constexpr Runtime::Mode mode = Runtime::Mode::real;

    std::shared_ptr<ProcessLauncher> launcher = std::make_shared<PosixProcessLauncher>();

    static std::string program(const std::string& name) {
        static const std::map<std::string, std::string> files = {
            {"print-arguments", "print-arguments.sh"},
            {"exit-with", "exit-with.sh"},
            {"never-exits", "never-exits.sh"},
            {"stream", "stream.sh"},
            {"flood", "flood.pl"},
        };
        return fixturesFolder() + "/process/" + files.at(name);
    }
};

struct SimulatedProcesses {
    static constexpr Runtime::Mode mode = Runtime::Mode::virtualTime;
    using Process = std::shared_ptr<SimProcess>;

    std::shared_ptr<SimProcessLauncher> sim = std::make_shared<SimProcessLauncher>();
    std::shared_ptr<ProcessLauncher> launcher = sim;

    SimulatedProcesses() {
        sim->registerProgram(program("print-arguments"), [](const Process& p) {
            for (const auto& argument : p->arguments()) {
                p->writeOutput(argument + "\n");
            }
        });
        sim->registerProgram(program("exit-with"), [](const Process& p) {
            p->writeOutput("out\n");
            p->writeError("err\n");
            p->exit(std::stoi(p->arguments().at(0)));
        });
        sim->registerProgram(program("never-exits"), [](const Process& p) { p->waitUntilEnded(); });
        sim->registerProgram(program("stream"), [](const Process& p) {
            p->writeOutput("line 1\n");
            p->writeOutput("line 2\n");
            p->writeOutput("line 3\n");
            p->waitUntilEnded();
        });
        sim->registerProgram(program("flood"), [](const Process& p) {
            const std::string block = floodText().substr(0, 64 * 1024);
            for (int i = 0; i < 16; ++i) {
                p->writeOutput(block);
                p->writeError(block);
            }
        });
    }

    static std::string program(const std::string& name) { return "/usr/local/bin/" + name; }
};

// Collects what a handler receives, from whichever thread delivers it.
class Chunks {
  public:
    OutputHandler handler() {
        return [this](std::string_view chunk) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                chunks_.emplace_back(chunk);
            }
            arrived_.signal();
        };
    }
    // Waits for chunks until `done()` holds, or until a wait of `limit` brings
    // nothing new; returns whether it holds.
    template <class Done>
    bool waitUntil(Done done, Duration limit) {
        while (!done()) {
            if (!arrived_.waitFor(limit)) {
                return done();
            }
        }
        return true;
    }
    bool waitForText(const std::string& text, Duration limit) {
        return waitUntil([&] { return this->text() == text; }, limit);
    }
    bool waitForEnd(Duration limit) {
        return waitUntil([&] { return ended(); }, limit);
    }
    std::string text() const {
        std::lock_guard<std::mutex> guard(mutex_);
        std::string all;
        for (const auto& chunk : chunks_) {
            all += chunk;
        }
        return all;
    }
    bool ended() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return !chunks_.empty() && chunks_.back().empty();
    }
    std::vector<std::string> chunks() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return chunks_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> chunks_;
    Semaphore arrived_;
};

const Duration kLimit = seconds(5);
const ProcessExit kTerminated{TerminationReason::uncaughtSignal, 15};

template <class Backend>
class ProcessLauncherContract : public ::testing::Test {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    std::shared_ptr<ChildProcess> launch(LaunchRequest request) {
        std::string error;
        auto child = backend.launcher->launch(request, error);
        EXPECT_NE(child, nullptr) << error;
        EXPECT_EQ(error, "");
        return child;
    }
    static LaunchRequest request(const std::string& name, std::vector<std::string> arguments = {}) {
        LaunchRequest r;
        r.executable = Backend::program(name);
        r.arguments = std::move(arguments);
        return r;
    }
    double elapsed() const { return toSeconds(now() - start); }

    ScopedContext context{Backend::mode};
    Backend backend;
    TimePoint start = now();
};

using Backends = ::testing::Types<RealProcesses, SimulatedProcesses>;
class BackendNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, RealProcesses> ? "Real" : "Simulated";
    }
};
TYPED_TEST_SUITE(ProcessLauncherContract, Backends, BackendNames);

TYPED_TEST(ProcessLauncherContract, PassesArgumentsAsTheyAreAndReadsOutputWhole) {
    // Nothing a shell would interpret is interpreted.
    const std::vector<std::string> arguments = {
        "one", "two words", "line\nbreak", "$HOME", "'quoted' \"twice\"", "*", "",
    };
    auto child = this->launch(this->request("print-arguments", arguments));
    ASSERT_NE(child, nullptr);
    std::string expected;
    for (const auto& argument : arguments) {
        expected += argument + "\n";
    }
    EXPECT_EQ(child->readToEnd(StandardStream::output), expected);
    EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, 0}));
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
}

TYPED_TEST(ProcessLauncherContract, ReportsTheExitStatusAndKeepsEachStreamApart) {
    for (int status : {0, 3, 255}) {
        SCOPED_TRACE(status);
        auto request = this->request("exit-with", {std::to_string(status)});
        request.standardError = OutputMode::pipe;
        auto child = this->launch(request);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, status}));
        EXPECT_EQ(child->exitStatus(), (ProcessExit{TerminationReason::exit, status}));
        EXPECT_EQ(child->readToEnd(StandardStream::output), "out\n");
        EXPECT_EQ(child->readToEnd(StandardStream::error), "err\n");
    }
}

TYPED_TEST(ProcessLauncherContract, ALimitedReadOfAStreamStillOpenEndsAtTheLimit) {
    auto child = this->launch(this->request("never-exits", {}));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->readToEnd(StandardStream::output, std::chrono::milliseconds(100)),
              std::nullopt);
    child->terminate();
    EXPECT_EQ(child->readToEnd(StandardStream::output, kLimit), "");
}

TYPED_TEST(ProcessLauncherContract, StreamsSentToTheNullDeviceReadEmpty) {
    auto request = this->request("exit-with", {"0"});
    request.standardOutput = OutputMode::nullDevice;
    request.standardError = OutputMode::nullDevice;
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
    EXPECT_EQ(child->readToEnd(StandardStream::error), "");
    EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, 0}));
}

TYPED_TEST(ProcessLauncherContract, MissingExecutableFailsAtLaunch) {
    const std::string missing = "/nonexistent/tavlo-test-program";
    LaunchRequest request;
    request.executable = missing;
    request.onTermination = [](const ProcessExit&) { ADD_FAILURE() << "nothing ran"; };
    std::string error;
    EXPECT_EQ(this->backend.launcher->launch(request, error), nullptr);
    EXPECT_EQ(error, "launching " + missing + " failed: No such file or directory");
}

TYPED_TEST(ProcessLauncherContract, WaitEndsAtItsLimitAndTerminateEndsBySignal15) {
    Semaphore ended;
    std::vector<ProcessExit> reported;
    auto request = this->request("never-exits");
    request.onTermination = [&](const ProcessExit& exit) {
        reported.push_back(exit);
        ended.signal();
    };
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);

    EXPECT_EQ(child->waitUntilExit(seconds(0.3)), std::nullopt);
    EXPECT_GE(this->elapsed(), 0.3);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->exitStatus(), std::nullopt);

    child->terminate();
    EXPECT_EQ(child->waitUntilExit(kLimit), kTerminated);
    ASSERT_TRUE(ended.waitFor(kLimit));
    EXPECT_EQ(reported, std::vector<ProcessExit>{kTerminated});
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
    child->terminate();  // harmless once ended
    EXPECT_EQ(child->exitStatus(), kTerminated);
}

TYPED_TEST(ProcessLauncherContract, ChildWritingFarMoreThanAPipeHoldsFinishesWithEveryByte) {
    auto request = this->request("flood");
    request.standardError = OutputMode::pipe;
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);
    // Nobody reads until the child has ended.
    EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, 0}));
    EXPECT_EQ(child->readToEnd(StandardStream::output), floodText());
    EXPECT_EQ(child->readToEnd(StandardStream::error), floodText());
}

TYPED_TEST(ProcessLauncherContract, StreamedOutputArrivesInOrderWhileTheChildRunsThenEnds) {
    Chunks chunks;
    auto request = this->request("stream");
    request.onOutput = chunks.handler();
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);

    ASSERT_TRUE(chunks.waitForText("line 1\nline 2\nline 3\n", kLimit)) << chunks.text();
    EXPECT_TRUE(child->isRunning());
    EXPECT_FALSE(chunks.ended());

    child->terminate();
    ASSERT_TRUE(chunks.waitForEnd(kLimit));
    EXPECT_EQ(child->waitUntilExit(kLimit), kTerminated);
    auto all = chunks.chunks();
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string()), 1);
    EXPECT_EQ(chunks.text(), "line 1\nline 2\nline 3\n");
    // Everything went to the handler.
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
}

TYPED_TEST(ProcessLauncherContract, OutputAfterItsHandlerIsRemovedIsKeptForReading) {
    std::vector<std::string> arguments;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        arguments.push_back("argument " + std::to_string(i));
        expected += arguments.back() + "\n";
    }
    Chunks chunks;
    auto request = this->request("print-arguments", arguments);
    request.onOutput = chunks.handler();
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(chunks.waitUntil([&] { return !chunks.text().empty(); }, kLimit));

    child->setOutputHandler(StandardStream::output, nullptr);
    auto seen = chunks.chunks();
    std::string rest = child->readToEnd(StandardStream::output);
    EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::exit, 0}));

    EXPECT_EQ(chunks.chunks(), seen);
    EXPECT_EQ(chunks.text() + rest, expected);
}

TYPED_TEST(ProcessLauncherContract, RemovedTerminationHandlerIsNeverCalled) {
    auto request = this->request("never-exits");
    request.onTermination = [](const ProcessExit&) { ADD_FAILURE() << "removed before the end"; };
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);
    child->setTerminationHandler(nullptr);
    child->terminate();
    EXPECT_EQ(child->waitUntilExit(kLimit), kTerminated);
}

TYPED_TEST(ProcessLauncherContract, HandlerMayRemoveItselfWhileItRuns) {
    std::shared_ptr<ChildProcess> child;
    std::mutex mutex;
    int calls = 0;
    Semaphore removed;
    auto request = this->request("stream");
    request.onOutput = [&](std::string_view) {
        std::lock_guard<std::mutex> guard(mutex);
        ++calls;
        child->setOutputHandler(StandardStream::output, nullptr);
        removed.signal();
    };
    {
        std::lock_guard<std::mutex> guard(mutex);  // `child` is set before the first call
        child = this->launch(request);
    }
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(removed.waitFor(kLimit));
    child->terminate();
    EXPECT_EQ(child->waitUntilExit(kLimit), kTerminated);
    child->readToEnd(StandardStream::output);
    std::lock_guard<std::mutex> guard(mutex);
    EXPECT_EQ(calls, 1);
}

TYPED_TEST(ProcessLauncherContract, DestroyingTheLauncherKillsWhatStillRunsWithoutCallingBack) {
    auto request = this->request("stream");
    Chunks chunks;
    request.onOutput = chunks.handler();
    request.onTermination = [](const ProcessExit&) { ADD_FAILURE() << "called at shutdown"; };
    auto child = this->launch(request);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(chunks.waitForText("line 1\nline 2\nline 3\n", kLimit));

    this->backend = TypeParam();  // the old launcher goes
    EXPECT_EQ(child->waitUntilExit(kLimit), (ProcessExit{TerminationReason::uncaughtSignal, 9}));
    EXPECT_EQ(child->readToEnd(StandardStream::output), "");
    EXPECT_FALSE(chunks.ended());
}

}  // namespace
}  // namespace tavlo
