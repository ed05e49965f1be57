// Distributed notifications reach an inactive application at once. AppKit
// holds back delivery to observers that did not ask for it while the
// application is inactive, which a menu-bar agent nearly always is; the
// test puts the centre in that state and has another process post.

#import <Foundation/Foundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ChildProcess.h"
#include "MainThreadWait.h"
#include "platform/DistributedNotifications.h"
#include "platform/Platform.h"

namespace tavlo {
namespace {

using macos_suite::ChildProcess;
using macos_suite::runMainUntil;

TEST(DistributedNotifications, ArriveWithinASecondWhileTheApplicationIsInactive) {
    std::string name = "app.tavlo.Tavlo.suite." + std::to_string(getpid());
    int received = 0;
    auto token = platform().distributedNotifications->addObserver(name, [&] { ++received; });
    NSDistributedNotificationCenter* center = [NSDistributedNotificationCenter defaultCenter];
    // What AppKit does for an inactive application.
    center.suspended = YES;

    auto poster = ChildProcess::start(ChildProcess::ownExecutable(),
                                      {"tavlo-macos-tests", "--post-distributed", name});
    ASSERT_TRUE(poster.has_value());
    ASSERT_TRUE(poster->waitForExit(10));
    EXPECT_EQ(poster->exitStatus(), 0);
    EXPECT_TRUE(runMainUntil([&] { return received > 0; }, 1.0));

    platform().distributedNotifications->removeObserver(token);
    center.suspended = NO;
    EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace tavlo
