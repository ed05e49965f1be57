#include "lifecycle/LeftoverHelperCleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/posix/PosixProcessLauncher.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "base/Context.h"
#include "base/ThreadCheck.h"
#include "platform/Platform.h"
#include "support/RunOffMain.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

struct Escaped {
    const char* name;
    const char* text;
    const char* pattern;
};

class LiteralPattern : public ::testing::TestWithParam<Escaped> {};

TEST_P(LiteralPattern, EscapesEveryCharacterThatMeansSomething) {
    EXPECT_EQ(LeftoverHelperCleanup::literalPattern(GetParam().text), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LiteralPattern,
    ::testing::Values(Escaped{"Plain", "/Applications/Tavlo/helper", "/Applications/Tavlo/helper"},
                      Escaped{"Dot", "a.pl", R"(a\.pl)"}, Escaped{"Plus", "c++", R"(c\+\+)"},
                      Escaped{"Parentheses", "(1)", R"(\(1\))"},
                      Escaped{"Brackets", "[x]", R"(\[x\])"},
                      Escaped{"Dollar", "$HOME", R"(\$HOME)"},
                      Escaped{"Space", "My Apps/a b", "My Apps/a b"},
                      Escaped{"Others", R"(^*?{2}|\)", R"(\^\*\?\{2\}\|\\)"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LeftoverHelperCleanupRequest, RunsPkillOnTheWholeCommandLineQuietly) {
    LaunchRequest request = LeftoverHelperCleanup::request("/A b/x.pl");
    EXPECT_EQ(request.executable, "/usr/bin/pkill");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"-f", R"((^| )/A b/x\.pl( |$))"}));
    EXPECT_EQ(request.standardOutput, OutputMode::nullDevice);
    EXPECT_EQ(request.standardError, OutputMode::nullDevice);
}

TEST(LeftoverHelperCleanupLimit, APkillThatNeverEndsIsTerminatedAtFiveSeconds) {
    ScopedContext context{Runtime::Mode::virtualTime};
    auto launcher = std::make_shared<SimProcessLauncher>();
    platform().processes = launcher;
    launcher->registerProgram(
        std::string(LeftoverHelperCleanup::kPkill),
        [](const std::shared_ptr<SimProcess>& p) { p->sleep(std::chrono::hours(1)); });
    TimePoint start = now();
    runOffMain(context->runtime(), [&] { LeftoverHelperCleanup::run(*launcher, "/A/x.pl"); });
    EXPECT_EQ(now() - start, LeftoverHelperCleanup::kPkillLimit);
    context->runtime().runUntilIdle();
    EXPECT_TRUE(launcher->runningProcesses().empty());
}

// Real sleepers (copies of sleep) whose command lines hold a helper path
// full of special characters, and the real pkill: only the process of that
// very path ends.
class LeftoverHelperCleanupProcessTest : public ::testing::Test {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    LeftoverHelperCleanupProcessTest() {
        platform().processes = launcher;
        std::filesystem::create_directories(folder.path(kFolder));
    }
    ~LeftoverHelperCleanupProcessTest() override {
        for (const auto& child : children) {
            child->terminate();
            child->waitUntilExit(seconds(5));
        }
    }

    // A copy of sleep at `name` in the odd folder, running.
    std::shared_ptr<ChildProcess> sleeper(const std::string& name) {
        std::string path = folder.path(kFolder) + "/" + name;
        std::filesystem::copy_file("/bin/sleep", path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        LaunchRequest request;
        request.executable = path;
        request.arguments = {"30"};
        request.standardOutput = OutputMode::nullDevice;
        std::string error;
        auto child = launcher->launch(request, error);
        EXPECT_NE(child, nullptr) << error;
        children.push_back(child);
        return child;
    }
    std::string helperPath(const std::string& name) { return folder.path(kFolder) + "/" + name; }

    static constexpr const char* kFolder = "Tavlo (copy) [2].app+ $x";
    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<PosixProcessLauncher> launcher = std::make_shared<PosixProcessLauncher>();
    TemporaryFolder folder;
    std::vector<std::shared_ptr<ChildProcess>> children;
};

TEST_F(LeftoverHelperCleanupProcessTest, EndsThatPathsProcessAndSparesSimilarOnes) {
    const std::string name = "media.remote+adapter (1) [a] $HOME.pl";
    auto helper = sleeper(name);
    // What a pattern read as a regular expression would also reach.
    auto dotReadAsAnyCharacter = sleeper("mediaXremote+adapter (1) [a] $HOME.pl");
    auto longerName = sleeper(name + ".old");
    auto otherFolderLookalike = sleeper("x" + name);
    ASSERT_TRUE(helper && dotReadAsAnyCharacter && longerName && otherFolderLookalike);

    runOffMain(context->runtime(),
               [&] { LeftoverHelperCleanup::run(*platform().processes, helperPath(name)); });

    auto ended = helper->waitUntilExit(seconds(5));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->reason, TerminationReason::uncaughtSignal);
    EXPECT_EQ(ended->status, 15);
    EXPECT_TRUE(dotReadAsAnyCharacter->isRunning());
    EXPECT_TRUE(longerName->isRunning());
    EXPECT_TRUE(otherFolderLookalike->isRunning());
}

TEST_F(LeftoverHelperCleanupProcessTest, NoMatchingProcessLeavesEverythingRunning) {
    auto other = sleeper("other.pl");
    runOffMain(context->runtime(),
               [&] { LeftoverHelperCleanup::run(*platform().processes, helperPath("gone.pl")); });
    EXPECT_TRUE(other->isRunning());
}

}  // namespace
}  // namespace tavlo
