#include "keys/TargetApp.h"

#include <gtest/gtest.h>

#include "platform/sim/SimWorkspace.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class TargetAppTest : public SimFixture {
  protected:
    static TargetApp native() {
        return TargetApp{"vlc", "VLC", "org.videolan.vlc",
                         ControlMethod::keystrokes(KeyMap{{49, 0}, {124, 0}, {123, 0}})};
    }
    static TargetApp web() {
        WebPlayerTarget target;
        target.id = "youtube-web";
        target.displayName = "YouTube";
        return TargetApp{target.id, target.displayName, "", ControlMethod::web(target)};
    }
};

TEST_F(TargetAppTest, NativePlayerIsInstalledWhereTheSystemKnowsItsBundle) {
    EXPECT_FALSE(native().isWeb());
    EXPECT_EQ(native().webTarget(), std::nullopt);
    EXPECT_FALSE(native().isInstalled());
    EXPECT_EQ(native().applicationURL(), std::nullopt);

    mac->workspace().install("org.videolan.vlc", "VLC", "/Applications/Media/VLC.app");
    EXPECT_TRUE(native().isInstalled());
    EXPECT_EQ(native().applicationURL(), "/Applications/Media/VLC.app");

    // Nothing is cached in the record: the same value sees the uninstall.
    const TargetApp app = native();
    mac->workspace().uninstall("org.videolan.vlc");
    EXPECT_FALSE(app.isInstalled());
}

TEST_F(TargetAppTest, NativePlayerWithSeveralInstancesReportsTheFirstListed) {
    EXPECT_EQ(native().runningApplication(), std::nullopt);
    const auto first = mac->workspace().launch("org.videolan.vlc", "VLC");
    mac->workspace().launch("org.videolan.vlc", "VLC");
    mac->workspace().launch("com.spotify.client", "Spotify");

    auto running = native().runningApplication();
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->processIdentifier, first);
    EXPECT_EQ(running->bundleIdentifier, "org.videolan.vlc");

    mac->workspace().quit("org.videolan.vlc");
    EXPECT_EQ(native().runningApplication(), std::nullopt);
}

TEST_F(TargetAppTest, WebPlayerWithoutASeenTabIsNeitherInstalledNorRunning) {
    // Its browser runs and an application with an empty bundle identifier
    // exists, yet no tab scan has seen the player.
    mac->workspace().install("com.google.Chrome", "Google Chrome");
    mac->workspace().launch("com.google.Chrome", "Google Chrome");
    mac->workspace().install("", "helper");
    mac->workspace().launch("", "helper");

    const TargetApp app = web();
    EXPECT_TRUE(app.isWeb());
    ASSERT_TRUE(app.webTarget().has_value());
    EXPECT_EQ(app.webTarget()->id, "youtube-web");
    EXPECT_EQ(app.applicationURL(), std::nullopt);
    EXPECT_FALSE(app.isInstalled());
    EXPECT_EQ(app.runningApplication(), std::nullopt);
}

}  // namespace
}  // namespace tavlo
