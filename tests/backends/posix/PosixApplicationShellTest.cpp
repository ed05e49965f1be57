#include "backends/posix/PosixApplicationShell.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestPaths.h"

namespace tavlo {
namespace {

TEST(PosixApplicationShellTest, LocationsComeFromItsLayoutAndFilesFromTheDisk) {
    const std::string fixtures = fixturesFolder();
    PosixApplicationShell shell(PosixApplicationShell::Layout{fixtures + "/process",
                                                              fixtures + "/frameworks",
                                                              std::nullopt,
                                                              {{"CFBundleName", "Tavlo"}}});
    EXPECT_EQ(shell.bundleIdentifier(), "app.tavlo.Tavlo");
    EXPECT_EQ(shell.infoDictionaryValue("CFBundleIdentifier"), "app.tavlo.Tavlo");
    EXPECT_EQ(shell.infoDictionaryValue("CFBundleName"), "Tavlo");
    EXPECT_EQ(shell.infoDictionaryValue("SUFeedURL"), std::nullopt);
    EXPECT_EQ(shell.bundleURL(), std::nullopt);
    EXPECT_EQ(shell.privateFrameworksPath(), fixtures + "/frameworks");

    auto script = shell.resourcePath("flood", "pl");
    EXPECT_EQ(script, fixtures + "/process/flood.pl");
    EXPECT_TRUE(shell.fileExists(*script));
    EXPECT_TRUE(shell.fileExists(fixtures + "/process"));
    EXPECT_FALSE(shell.fileExists(*shell.resourcePath("missing", "pl")));
    EXPECT_FALSE(shell.fileExists(""));
}

TEST(PosixApplicationShellTest, UnconfiguredFoldersCannotBeFormed) {
    PosixApplicationShell shell(PosixApplicationShell::Layout{});
    EXPECT_EQ(shell.resourcePath("mediaremote-adapter", "pl"), std::nullopt);
    EXPECT_EQ(shell.privateFrameworksPath(), std::nullopt);
}

}  // namespace
}  // namespace tavlo
