// The whole program's routing against players on a private bus: keys through
// the simulated tap, players and the session from MPRIS.

#include <gtest/gtest.h>

#include "FakeMprisPlayer.h"
#include "LinuxAppFixture.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "settings/Preferences.h"

namespace tavlo {
namespace {

constexpr const char* kAlphaPlayer = "org.mpris.MediaPlayer2.alpha";
constexpr const char* kBetaPlayer = "org.mpris.MediaPlayer2.beta.instance77";

FakeMprisPlayer::State player(std::string identity, std::string status) {
    FakeMprisPlayer::State state;
    state.identity = std::move(identity);
    state.playbackStatus = std::move(status);
    state.title = state.identity + " track";
    return state;
}

using LinuxRoutingTest = LinuxAppFixture;

TEST_F(LinuxRoutingTest, APausedPlayerChangingItsTrackDoesNotTakeTheKeyFromThePlayingOne) {
    FakeMprisPlayer alpha(bus.address(), kAlphaPlayer, player("Alpha", "Playing"));
    ASSERT_TRUE(waitFor(kAlphaPlayer, [](const MprisPlayer& p) { return p.isPlaying(); }));
    FakeMprisPlayer beta(bus.address(), kBetaPlayer, player("Beta", "Paused"));
    ASSERT_TRUE(waitFor(kBetaPlayer, [](const MprisPlayer& p) { return p.identity == "Beta"; }));
    // Beta signals last: a tab loading a video, say.
    beta.setTrack("Loading a video", {"Somebody"});
    ASSERT_TRUE(
        waitFor(kBetaPlayer, [](const MprisPlayer& p) { return p.title == "Loading a video"; }));

    startAutomatic();
    press(MediaKey::playPause);
    EXPECT_EQ(alpha.waitForCalls(1), std::vector<std::string>{"PlayPause"});
    EXPECT_TRUE(beta.calls().empty());
    EXPECT_TRUE(logged("auto: routing to Alpha (owner=org.mpris.MediaPlayer2.alpha)"));
}

TEST_F(LinuxRoutingTest, EveryPlayerIsATargetThatComesAndGoesWithIt) {
    auto alpha =
        std::make_unique<FakeMprisPlayer>(bus.address(), kAlphaPlayer, player("Alpha", "Paused"));
    FakeMprisPlayer::State vlc = player("VLC media player", "Paused");
    FakeMprisPlayer spotifyLike(bus.address(), "org.mpris.MediaPlayer2.vlc", vlc);
    FakeMprisPlayer beta(bus.address(), kBetaPlayer, player("Beta", "Paused"));
    ASSERT_TRUE(waitFor(kBetaPlayer, [](const MprisPlayer& p) { return p.identity == "Beta"; }));
    ASSERT_TRUE(waitFor(kAlphaPlayer, [](const MprisPlayer& p) { return p.identity == "Alpha"; }));
    // The registry follows the players' table on the bus thread, just after it.
    ASSERT_TRUE(waiter->waitUntil([] {
        auto target = TargetAppRegistry::app(kAlphaPlayer);
        return target && target->displayName == "Alpha";
    }));

    auto alphaTarget = TargetAppRegistry::app(kAlphaPlayer);
    ASSERT_TRUE(alphaTarget.has_value());
    EXPECT_EQ(alphaTarget->displayName, "Alpha");
    EXPECT_TRUE(alphaTarget->method.isMediaPlayer());
    // The instance suffix is not part of the id.
    EXPECT_TRUE(TargetAppRegistry::app("org.mpris.MediaPlayer2.beta").has_value());
    // VLC keeps its catalogue record, and is no second target.
    EXPECT_FALSE(TargetAppRegistry::app("org.mpris.MediaPlayer2.vlc").has_value());
    EXPECT_EQ(TargetAppRegistry::app("vlc")->displayName, "VLC");
    ASSERT_EQ(platform().workspace->runningApplications("org.videolan.vlc").size(), 1u);

    alpha.reset();
    EXPECT_TRUE(
        waiter->waitUntil([] { return !TargetAppRegistry::app(kAlphaPlayer).has_value(); }));
}

TEST_F(LinuxRoutingTest, APinnedCataloguePlayerIsDrivenOverTheBus) {
    FakeMprisPlayer vlc(bus.address(), "org.mpris.MediaPlayer2.vlc", player("VLC", "Paused"));
    FakeMprisPlayer alpha(bus.address(), kAlphaPlayer, player("Alpha", "Playing"));
    ASSERT_TRUE(
        waitFor("org.mpris.MediaPlayer2.vlc", [](const MprisPlayer& p) { return p.canPlay; }));
    ASSERT_TRUE(waitFor(kAlphaPlayer, [](const MprisPlayer& p) { return p.isPlaying(); }));

    Preferences::setSelectedTargetAppID(std::string("vlc"));
    coordinator = AppCoordinator::make(platform());
    coordinator->start();
    press(MediaKey::next);
    EXPECT_EQ(vlc.waitForCalls(1), std::vector<std::string>{"Next"});
    EXPECT_TRUE(alpha.calls().empty());
}

}  // namespace
}  // namespace tavlo
