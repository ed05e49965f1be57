#include "catalogue/TargetApp.h"

#include <gtest/gtest.h>

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppPresence.h"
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
    EXPECT_FALSE(TargetAppPresence::isInstalled(native()));
    EXPECT_EQ(TargetAppPresence::applicationURL(native()), std::nullopt);

    mac->workspace().install("org.videolan.vlc", "VLC", "/Applications/Media/VLC.app");
    EXPECT_TRUE(TargetAppPresence::isInstalled(native()));
    EXPECT_EQ(TargetAppPresence::applicationURL(native()), "/Applications/Media/VLC.app");

    // Nothing is cached in the record: the same value sees the uninstall.
    const TargetApp app = native();
    mac->workspace().uninstall("org.videolan.vlc");
    EXPECT_FALSE(TargetAppPresence::isInstalled(app));
}

TEST_F(TargetAppTest, NativePlayerWithSeveralInstancesReportsTheFirstListed) {
    EXPECT_EQ(TargetAppPresence::runningApplication(native()), std::nullopt);
    const auto first = mac->workspace().launch("org.videolan.vlc", "VLC");
    mac->workspace().launch("org.videolan.vlc", "VLC");
    mac->workspace().launch("com.spotify.client", "Spotify");

    auto running = TargetAppPresence::runningApplication(native());
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->processIdentifier, first);
    EXPECT_EQ(running->bundleIdentifier, "org.videolan.vlc");

    mac->workspace().quit("org.videolan.vlc");
    EXPECT_EQ(TargetAppPresence::runningApplication(native()), std::nullopt);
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
    EXPECT_EQ(TargetAppPresence::applicationURL(app), std::nullopt);
    EXPECT_FALSE(TargetAppPresence::isInstalled(app));
    EXPECT_EQ(TargetAppPresence::runningApplication(app), std::nullopt);
}

}  // namespace
}  // namespace tavlo
