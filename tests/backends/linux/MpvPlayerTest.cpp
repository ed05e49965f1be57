// A real player: mpv with its MPRIS plugin on the test's private bus.

#include <gtest/gtest.h>

#include "LinuxAppFixture.h"
#include "RealMpv.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/SystemNowPlaying.h"
#include "platform/NowPlayingService.h"
#include "platform/Platform.h"

namespace tavlo {
namespace {

using MpvPlayerTest = LinuxAppFixture;

TEST_F(MpvPlayerTest, IsListedShowsItsTrackAndFollowsTheMediaKeys) {
    RealMpv mpv(bus.address());
    ASSERT_TRUE(mpv.process->started());
    const std::string id = RealMpv::kBusName;
    ASSERT_TRUE(waitFor(id, [](const MprisPlayer& p) {
        return p.isPlaying() && p.title == "tone-a.wav" && p.processID > 0;
    }));
    auto target = TargetAppRegistry::app(id);
    ASSERT_TRUE(target.has_value());
    EXPECT_FALSE(target->displayName.empty());

    // The system's now-playing source reads it.
    ASSERT_TRUE(platform().nowPlaying && platform().nowPlaying->isAvailable());
    auto source = SystemNowPlaying::create(
        {*platform().nowPlaying, *platform().workspace, *platform().imageDecoder});
    std::optional<SystemNowPlayingInfo> read;
    bool done = false;
    source->read([&](std::optional<SystemNowPlayingInfo> info) {
        read = std::move(info);
        done = true;
    });
    ASSERT_TRUE(context->runtime().runUntil([&] { return done; }, std::chrono::seconds(5)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "tone-a.wav");

    startAutomatic();
    press(MediaKey::playPause);
    EXPECT_TRUE(waitFor(id, [](const MprisPlayer& p) { return p.playbackStatus == "Paused"; }));
    press(MediaKey::playPause);
    EXPECT_TRUE(waitFor(id, [](const MprisPlayer& p) { return p.playbackStatus == "Playing"; }));
    press(MediaKey::next);
    EXPECT_TRUE(waitFor(id, [](const MprisPlayer& p) { return p.title == "tone-b.wav"; }));
    press(MediaKey::previous);
    EXPECT_TRUE(waitFor(id, [](const MprisPlayer& p) { return p.title == "tone-a.wav"; }));
}

}  // namespace
}  // namespace tavlo
