// runOsascript against stand-ins for osascript: real processes, real time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "backends/posix/PosixProcessLauncher.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "platform/Platform.h"
#include "support/FixtureFile.h"
#include "support/RunOffMain.h"
#include "support/TemporaryFolder.h"
#include "web/WebPlayerController.h"
#include "web/WebTabScanner.h"

namespace tavlo {
namespace {

constexpr Duration kLimit = std::chrono::seconds(10);

// Where process/exits-leaving-grandchild.sh reports the process it leaves
// behind: a FIFO this test holds open both ways, so the report never waits for
// a reader. end() waits for the report, within a limit, and kills the
// reported process.
class LeftBehindProcess {
  public:
    LeftBehindProcess() : path_(folder_.path("grandchild.pid")) {
        if (::mkfifo(path_.c_str(), 0600) != 0) {
            ADD_FAILURE() << "cannot make " << path_;
        }
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        ::setenv(kVariable, path_.c_str(), 1);
    }
    ~LeftBehindProcess() {
        ::unsetenv(kVariable);
        ::close(fd_);
    }
    LeftBehindProcess(const LeftBehindProcess&) = delete;
    LeftBehindProcess& operator=(const LeftBehindProcess&) = delete;

    // Waits for the report, then ends the process it names.
    void end() {
        std::string line;
        char c = 0;
        pollfd report{fd_, POLLIN, 0};
        while (::poll(&report, 1, kReportLimit) == 1 && ::read(fd_, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        ASSERT_EQ(c, '\n') << "no report of the process left behind within " << kReportLimit
                           << " ms: " << line;
        pid_t pid = static_cast<pid_t>(std::stol(line));
        ASSERT_GT(pid, 1);
        ::kill(pid, SIGKILL);
    }

  private:
    static constexpr const char* kVariable = "TAVLO_GRANDCHILD_PID_FILE";
    static constexpr int kReportLimit = 10000;
    TemporaryFolder folder_;
    std::string path_;
    int fd_ = -1;
};

class WebTabScannerProcessTest : public ::testing::Test {
  protected:
    WebTabScannerProcessTest() { platform().processes = std::make_shared<PosixProcessLauncher>(); }

    // Off the main thread, as the scanner runs it: the run blocks.
    std::optional<WebTabScanner::OsascriptResult> run(const std::string& standIn,
                                                      Duration timeout = kLimit) {
        WebTabScanner::setOsascriptExecutable(fixturePath("web/" + standIn));
        return runOffMain(context->runtime(), [timeout] {
            return WebTabScanner::runOsascript(
                *platform().processes,
                WebTabScanner::scanScript({"com.apple.Safari", BrowserDialect::safari}), timeout);
        });
    }
    MemoryLogSink& logs() { return context->log().memory(); }

    ScopedContext context{Runtime::Mode::real};
};

TEST_F(WebTabScannerProcessTest, TheDefaultProgramIsTheSystemsOsascript) {
    EXPECT_EQ(WebTabScanner::osascriptExecutable(), "/usr/bin/osascript");
}

TEST_F(WebTabScannerProcessTest, ARecordedTabListComesBackWhole) {
    auto result = run("osascript-tab-list.sh");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << result->stderr;
    EXPECT_EQ(result->stderr, "");
    // The byte that is not UTF-8 reads as U+FFFD; nothing else changes.
    std::string recorded = readFixture("web/tab-list.txt");
    recorded.replace(recorded.find('\xff'), 1, "\xEF\xBF\xBD");
    EXPECT_EQ(result->stdout, recorded);

    auto matches = WebTabScanner::parse(result->stdout, "com.apple.Safari", "Safari");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].title, "Never Gonna Give You Up - YouTube");
    EXPECT_EQ(matches[1].url, "https://soundcloud.com/artist/track");
    EXPECT_EQ(matches[1].title, "Track \xEF\xBF\xBD by Artist");
    EXPECT_EQ(matches[2].url, "https://music.youtube.com/");
}

TEST_F(WebTabScannerProcessTest, AnErrorComesBackWithItsStatusAndText) {
    auto result = run("osascript-refuses.sh");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->stdout, "");
    EXPECT_TRUE(WebPlayerController::isJSBlocked(result->stderr)) << result->stderr;
}

TEST_F(WebTabScannerProcessTest, AToolThatNeverEndsIsCutOffAtTheLimit) {
    EXPECT_EQ(run("osascript-never-exits.sh", std::chrono::milliseconds(200)), std::nullopt);
    EXPECT_EQ(logs().count("osascript timed out"), 1u);
}

TEST_F(WebTabScannerProcessTest, AToolThatExitsLeavingItsOutputOpenIsCutOffAtTheLimit) {
    LeftBehindProcess leftBehind;
    // The tool answers and exits at once; what it leaves behind holds both
    // pipes for far longer than the limit. The limit leaves a loaded machine
    // time to start the tool and what it leaves; were it to pass first, the
    // tool, deaf to the run's SIGTERM, would still start it, and end() would
    // still end it.
    EXPECT_EQ(run("../process/exits-leaving-grandchild.sh", std::chrono::seconds(1)), std::nullopt);
    EXPECT_EQ(logs().count("osascript timed out"), 1u);
    leftBehind.end();
}

TEST_F(WebTabScannerProcessTest, OutputLargerThanAPipeHoldsDoesNotHoldTheToolUp) {
    auto result = run("osascript-floods.sh");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->stdout, std::string(1024 * 1024, 'x'));
}

TEST_F(WebTabScannerProcessTest, AToolThatCannotStartGivesNothingAndOneLine) {
    EXPECT_EQ(run("no-such-osascript"), std::nullopt);
    auto lines = logs().messages("web-tab");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("osascript failed to spawn: ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace tavlo
