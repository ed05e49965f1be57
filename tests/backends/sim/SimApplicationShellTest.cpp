#include "backends/sim/SimApplicationShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class SimApplicationShellTest : public SimFixture {
  protected:
    ApplicationShell& shell() { return *platform().shell; }
};

TEST_F(SimApplicationShellTest, TheBundleAndItsLocations) {
    EXPECT_EQ(shell().bundleURL(), "/Applications/Tavlo.app");
    EXPECT_EQ(shell().bundleIdentifier(), "app.tavlo.Tavlo");
    EXPECT_EQ(shell().infoDictionaryValue("CFBundleIdentifier"), "app.tavlo.Tavlo");
    EXPECT_EQ(shell().resourcePath("mediaremote-adapter", "pl"),
              "/Applications/Tavlo.app/Contents/Resources/mediaremote-adapter.pl");
    EXPECT_EQ(shell().resourcePath("LICENSE", ""),
              "/Applications/Tavlo.app/Contents/Resources/LICENSE");
    EXPECT_EQ(shell().privateFrameworksPath(), "/Applications/Tavlo.app/Contents/Frameworks");

    mac->shell().setBundleIdentifier(std::nullopt);
    mac->shell().setInfoDictionaryValue("SUFeedURL", "https://example.invalid/feed.xml");
    EXPECT_EQ(shell().bundleIdentifier(), std::nullopt);
    EXPECT_EQ(shell().infoDictionaryValue("CFBundleIdentifier"), std::nullopt);
    EXPECT_EQ(shell().infoDictionaryValue("SUFeedURL"), "https://example.invalid/feed.xml");
    EXPECT_EQ(shell().infoDictionaryValue("CFBundleVersion"), std::nullopt);
}

TEST_F(SimApplicationShellTest, FilesExistOnceAddedAndTheirFoldersWithThem) {
    const std::string framework = "/Applications/Tavlo.app/Contents/Frameworks/Example.framework";
    EXPECT_TRUE(shell().fileExists("/Applications/Tavlo.app"));
    EXPECT_FALSE(shell().fileExists(framework));

    mac->shell().addFile(framework + "/Example");
    EXPECT_TRUE(shell().fileExists(framework));
    EXPECT_TRUE(shell().fileExists(framework + "/"));
    EXPECT_TRUE(shell().fileExists(framework + "/Example"));
    EXPECT_FALSE(shell().fileExists(framework + "/Exam"));  // a prefix is not a folder
    EXPECT_FALSE(shell().fileExists("/Applications/Tavlo.app/Contents/Framework"));
    EXPECT_FALSE(shell().fileExists(""));

    mac->shell().removeFile(framework + "/Example");
    EXPECT_FALSE(shell().fileExists(framework));
}

TEST_F(SimApplicationShellTest, ActivationAndTerminationAreRecorded) {
    shell().activate();
    shell().terminate();
    shell().activate();
    EXPECT_EQ(mac->shell().activationCount(), 2);
    EXPECT_EQ(mac->shell().terminationCount(), 1);
    EXPECT_EQ(logs().messages("sim"),
              (std::vector<std::string>{"Tavlo activated", "Tavlo asked to terminate",
                                        "Tavlo activated"}));
}

}  // namespace
}  // namespace tavlo
