// A real player: mpv with its MPRIS plugin on the test's private bus.

#include <gtest/gtest.h>

#include "LinuxAppFixture.h"
#include "RealMpv.h"
#include "backends/sim/SimStatusBar.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/NowPlaying.h"
#include "nowplaying/SystemNowPlaying.h"
#include "platform/NowPlayingService.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "ui/panel/PanelController.h"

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

TEST_F(MpvPlayerTest, ThePanelsCardShowsWhatItPlays) {
    RealMpv mpv(bus.address());
    ASSERT_TRUE(mpv.process->started());
    ASSERT_TRUE(waitFor(RealMpv::kBusName, [](const MprisPlayer& p) {
        return p.isPlaying() && p.title == "tone-a.wav" && p.processID > 0;
    }));

    // In automatic mode the card follows the session's owner: mpv.
    auto panel = PanelController::create(PanelController::Services::of(platform()));
    auto statusItem = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    panel->setSelection(std::string(Preferences::autoSentinel));
    panel->toggle(statusItem->button());
    ASSERT_TRUE(panel->isVisible());
    const NowPlaying& card = panel->nowPlaying();
    EXPECT_TRUE(context->runtime().runUntil(
        [&] { return card.currentState().title() == "tone-a.wav"; }, std::chrono::seconds(5)))
        << card.currentState().description();
    EXPECT_TRUE(card.currentState().isPlaying());
    panel->close();
}

}  // namespace
}  // namespace tavlo
