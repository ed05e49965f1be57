// The shared workspace against the applications a logged-in Mac always runs.

#include "backends/macos/MacWorkspace.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo {
namespace {

constexpr const char* kFinder = "com.apple.finder";

class MacWorkspaceTest : public ::testing::Test {
  protected:
    MacWorkspace workspace;
};

TEST_F(MacWorkspaceTest, ListsTheRunningFinderAndFindsItByProcessIdentifier) {
    auto finders = workspace.runningApplications(kFinder);
    if (finders.empty()) {
        GTEST_SKIP() << "no Finder: not a logged-in session";
    }
    for (const RunningApplication& finder : finders) {
        EXPECT_GT(finder.processIdentifier, 0);
        EXPECT_EQ(finder.bundleIdentifier, kFinder);
        EXPECT_FALSE(finder.localizedName.empty());
        EXPECT_EQ(workspace.runningApplication(finder.processIdentifier), finder);
    }
}

TEST_F(MacWorkspaceTest, KnowsWhereInstalledApplicationsAre) {
    auto finder = workspace.urlForApplication(kFinder);
    ASSERT_TRUE(finder.has_value());
    EXPECT_NE(finder->find("Finder.app"), std::string::npos) << *finder;
}

TEST_F(MacWorkspaceTest, UnknownApplicationsAreNeitherInstalledNorRunning) {
    const std::string unknown = "app.tavlo.tests.no-such-application";
    EXPECT_EQ(workspace.urlForApplication(unknown), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications(unknown).empty());
    EXPECT_EQ(workspace.runningApplication(-1), std::nullopt);
}

TEST_F(MacWorkspaceTest, TextThatIsNoURLIsNotOpened) {
    EXPECT_FALSE(workspace.openURL(""));
    EXPECT_FALSE(workspace.openURL("not a url"));
}

}  // namespace
}  // namespace tavlo
