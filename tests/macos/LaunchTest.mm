// Tavlo.app as built: launched, it keeps running, puts its status item in
// the menu bar (its log says so) and quits when asked with an Apple Event.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "MainThreadWait.h"

namespace tavlo {
namespace {

using macos_suite::ChildProcess;
using macos_suite::runMainUntil;

// The backend's line when the status item is made.
constexpr const char* kStatusItemLine = "status item in the menu bar";
constexpr double kStaysUp = 10;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TavloApp, KeepsRunningWithAStatusItemAndQuitsWhenAsked) {
#ifndef TAVLO_APP_BUNDLE
    GTEST_SKIP() << "Tavlo.app is not part of this build";
#else
    std::string logFile = "/tmp/tavlo-suite-log-" + std::to_string(getpid()) + ".txt";
    auto log = ChildProcess::start("/usr/bin/log",
                                   {"log", "stream", "--style", "compact", "--level", "debug",
                                    "--predicate", "subsystem == \"app.tavlo.Tavlo\""},
                                   logFile);
    ASSERT_TRUE(log.has_value());
    // The stream prints its filter first, once it is listening.
    ASSERT_TRUE(runMainUntil([&] { return !contentsOf(logFile).empty(); }, 20));

    auto app =
        ChildProcess::start(std::string(TAVLO_APP_BUNDLE) + "/Contents/MacOS/Tavlo", {"Tavlo"});
    ASSERT_TRUE(app.has_value());
    EXPECT_FALSE(app->waitForExit(kStaysUp))
        << "ended early, status " << app->exitStatus().value_or(-1);
    EXPECT_TRUE(runMainUntil(
        [&] { return contentsOf(logFile).find(kStatusItemLine) != std::string::npos; }, 20))
        << contentsOf(logFile);

    auto quit =
        ChildProcess::start("/usr/bin/osascript", {"osascript", "-e", "quit app \"Tavlo\""});
    ASSERT_TRUE(quit.has_value());
    EXPECT_TRUE(quit->waitForExit(60));
    EXPECT_EQ(quit->exitStatus(), 0);
    EXPECT_TRUE(app->waitForExit(20)) << "still running after the quit event";
    app->end();
    log->end();
    unlink(logFile.c_str());
#endif
}

}  // namespace
}  // namespace tavlo
