// The program idling over players on a private bus, on the virtual clock.

#include <gtest/gtest.h>

#include <map>

#include "FakeMprisPlayer.h"
#include "LinuxAppFixture.h"
#include "base/Timer.h"

namespace tavlo {
namespace {

constexpr const char* kIdlePlayer = "org.mpris.MediaPlayer2.idle";

class LinuxIdleTest : public LinuxAppFixture {
  protected:
    LinuxIdleTest() : LinuxAppFixture("unix:/nonexistent", Runtime::Mode::virtualTime) {}
    ~LinuxIdleTest() override { Timer::setFiringObserver({}); }
};

// Ten minutes with the panel closed while a player comes, plays, changes its
// track and goes: the players are followed by the bus's signals alone, and
// the only timer that fires is the Accessibility check's, every 10 s.
TEST_F(LinuxIdleTest, WithThePanelClosedThePlayersRunNoTimer) {
    startAutomatic();
    context->runtime().advance(seconds(1));
    std::map<double, int> firings;
    Timer::setFiringObserver([&](const Timer& timer) { ++firings[toSeconds(timer.interval())]; });

    FakeMprisPlayer::State state;
    state.playbackStatus = "Playing";
    auto player = std::make_unique<FakeMprisPlayer>(bus.address(), kIdlePlayer, state);
    ASSERT_TRUE(waitFor(kIdlePlayer, [](const MprisPlayer& p) { return p.isPlaying(); }));
    context->runtime().advance(seconds(200));
    player->setTrack("Another", {"Someone"});
    ASSERT_TRUE(waitFor(kIdlePlayer, [](const MprisPlayer& p) { return p.title == "Another"; }));
    context->runtime().advance(seconds(200));
    player.reset();
    ASSERT_TRUE(waiter->waitUntil([&] { return services->bus->players().empty(); }));
    context->runtime().advance(seconds(200));

    EXPECT_EQ(firings, (std::map<double, int>{{10.0, 60}}));
}

}  // namespace
}  // namespace tavlo
