// The process's notification centres: handlers on the main thread, the
// application a notification is about carried through, removal final.

#include "backends/macos/MacNotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/Context.h"

namespace tavlo {
namespace {

constexpr char kName[] = "app.tavlo.Tavlo.tests.notification";

class MacNotificationCenterTest : public ::testing::TestWithParam<MacNotificationCenter::Kind> {
  protected:
    ScopedContext context{Runtime::Mode::real};
    MacNotificationCenter center{GetParam()};
    std::vector<Notification> seen;
};

TEST_P(MacNotificationCenterTest, PostOnTheMainThreadHasRunTheHandlersWithTheApplication) {
    auto token = center.addObserver(kName, [this](const Notification& note) {
        EXPECT_TRUE(runtime().isMainThread());
        seen.push_back(note);
    });
    RunningApplication player{4242, "com.example.player", "Player"};
    center.post(Notification{kName, player});
    center.post(Notification{kName, std::nullopt});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, kName);
    EXPECT_EQ(seen[0].application, player);
    EXPECT_EQ(seen[1].application, std::nullopt);

    center.removeObserver(token);
    center.post(Notification{kName, player});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_P(MacNotificationCenterTest, PostFromAnotherThreadRunsTheHandlerOnTheMainQueueLater) {
    center.addObserver(kName, [this](const Notification& note) {
        EXPECT_TRUE(runtime().isMainThread());
        seen.push_back(note);
    });
    std::thread poster([this] { center.post(Notification{kName, std::nullopt}); });
    poster.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(runtime().runUntil([this] { return !seen.empty(); }, seconds(10)));
}

TEST_P(MacNotificationCenterTest, AHandlerRemovedBeforeTheMainQueueRunsIsNotCalled) {
    auto token =
        center.addObserver(kName, [this](const Notification& note) { seen.push_back(note); });
    std::thread poster([this] { center.post(Notification{kName, std::nullopt}); });
    poster.join();
    center.removeObserver(token);
    runtime().runUntilIdle();
    EXPECT_TRUE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Centres, MacNotificationCenterTest,
                         ::testing::Values(MacNotificationCenter::Kind::defaultCenter,
                                           MacNotificationCenter::Kind::workspace),
                         [](const ::testing::TestParamInfo<MacNotificationCenter::Kind>& info) {
                             return info.param == MacNotificationCenter::Kind::workspace
                                        ? std::string("Workspace")
                                        : std::string("Default");
                         });

}  // namespace
}  // namespace tavlo
