#include "backends/linux/MprisPlayers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ChangeWaiter.h"
#include "FakeMprisPlayer.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "support/PrivateSessionBus.h"

namespace tavlo {
namespace {

using namespace std::chrono_literals;

// A private bus, the players read from it, and a waiter on their changes.
class MprisPlayersTest : public ::testing::Test {
  protected:
    // Members, so that the folder's other suites may name theirs alike.
    static constexpr const char* kAlpha = "org.mpris.MediaPlayer2.alpha";
    static constexpr const char* kBeta = "org.mpris.MediaPlayer2.beta.instance4242";

    std::optional<MprisPlayer> find(const std::string& busName) {
        for (const MprisPlayer& player : players->players()) {
            if (player.busName == busName) {
                return player;
            }
        }
        return std::nullopt;
    }
    // Waits until the player is listed and `check` holds for it.
    bool waitFor(const std::string& busName,
                 const std::function<bool(const MprisPlayer&)>& check = {}) {
        return waiter.waitUntil([&] {
            auto player = find(busName);
            return player && (!check || check(*player));
        });
    }
    bool waitGone(const std::string& busName) {
        return waiter.waitUntil([&] { return !find(busName); });
    }
    bool logged(const std::string& line) { return context->log().memory().contains(line); }

    ScopedContext context{Runtime::Mode::real};
    PrivateSessionBus bus;
    std::shared_ptr<MprisPlayers> players = MprisPlayers::connect(bus.address(), 300ms);
    ChangeWaiter waiter{players->changed};
};

FakeMprisPlayer::State playing(std::string identity, std::string title) {
    FakeMprisPlayer::State state;
    state.identity = std::move(identity);
    state.playbackStatus = "Playing";
    state.title = std::move(title);
    state.artists = {"Artist"};
    return state;
}

TEST_F(MprisPlayersTest, ListsPlayersAlreadyOnTheBusAndThoseThatCome) {
    // A second connection to list what was there before this one looked.
    auto alpha = std::make_unique<FakeMprisPlayer>(bus.address(), kAlpha, playing("Alpha", "One"));
    auto early = MprisPlayers::connect(bus.address(), 300ms);
    ChangeWaiter earlyWaiter(early->changed);
    EXPECT_TRUE(earlyWaiter.waitUntil([&] {
        auto list = early->players();
        return list.size() == 1 && list[0].identity == "Alpha" && list[0].title == "One";
    }));

    FakeMprisPlayer beta(bus.address(), kBeta, playing("Beta", "Two"));
    ASSERT_TRUE(waitFor(kBeta, [](const MprisPlayer& p) {
        return p.identity == "Beta" && p.isPlaying() && p.processID > 0;
    }));
    auto player = *find(kBeta);
    EXPECT_EQ(player.title, "Two");
    EXPECT_EQ(player.artists, std::vector<std::string>{"Artist"});
    EXPECT_EQ(player.trackID, "/org/tavlo/track/1");
    EXPECT_TRUE(player.canGoNext);
    EXPECT_EQ(player.uniqueName.front(), ':');
    EXPECT_EQ(player.processID, getpid());

    alpha.reset();
    EXPECT_TRUE(waitGone(kAlpha));
    EXPECT_TRUE(logged("MPRIS player org.mpris.MediaPlayer2.alpha vanished"));
    EXPECT_TRUE(find(kBeta).has_value());
}

TEST_F(MprisPlayersTest, FollowsChangedPropertiesAndOrdersWhoStartedPlayingLast) {
    FakeMprisPlayer alpha(bus.address(), kAlpha, playing("Alpha", "One"));
    ASSERT_TRUE(waitFor(kAlpha, [](const MprisPlayer& p) { return p.isPlaying(); }));
    FakeMprisPlayer beta(bus.address(), kBeta, FakeMprisPlayer::State{});
    ASSERT_TRUE(waitFor(kBeta, [](const MprisPlayer& p) { return !p.playbackStatus.empty(); }));

    // A paused player's new track changes its row, not who played last.
    beta.setTrack("Loading", {"Someone"}, "https://www.youtube.com/watch?v=x");
    ASSERT_TRUE(waitFor(kBeta, [](const MprisPlayer& p) { return p.title == "Loading"; }));
    EXPECT_EQ(find(kBeta)->url, "https://www.youtube.com/watch?v=x");
    EXPECT_GT(find(kAlpha)->playingOrder, find(kBeta)->playingOrder);

    beta.setPlaybackStatus("Playing");
    ASSERT_TRUE(waitFor(kBeta, [](const MprisPlayer& p) { return p.isPlaying(); }));
    EXPECT_GT(find(kBeta)->playingOrder, find(kAlpha)->playingOrder);
}

TEST_F(MprisPlayersTest, SendsCommandsAndTellsAPlayerNothingItCannotDo) {
    FakeMprisPlayer::State state = playing("Alpha", "One");
    state.canGoNext = false;
    FakeMprisPlayer alpha(bus.address(), kAlpha, state);
    ASSERT_TRUE(waitFor(kAlpha, [](const MprisPlayer& p) { return p.canPlay; }));

    EXPECT_TRUE(players->send(kAlpha, MediaPlayerCommand::playPause));
    EXPECT_FALSE(players->send(kAlpha, MediaPlayerCommand::next));
    EXPECT_TRUE(players->send(kAlpha, MediaPlayerCommand::previous));
    EXPECT_EQ(alpha.waitForCalls(2), (std::vector<std::string>{"PlayPause", "Previous"}));
    EXPECT_TRUE(logged("MPRIS player org.mpris.MediaPlayer2.alpha cannot Next; not sent"));
    EXPECT_FALSE(players->send("org.mpris.MediaPlayer2.gone", MediaPlayerCommand::playPause));
}

TEST_F(MprisPlayersTest, APlayerThatNeverAnswersCostsOneCallLimitAndHangsNothing) {
    FakeMprisPlayer silent(bus.address(), kBeta, FakeMprisPlayer::State{},
                           FakeMprisPlayer::Behaviour::neverAnswers);
    ASSERT_TRUE(waitFor(kBeta));
    FakeMprisPlayer alpha(bus.address(), kAlpha, playing("Alpha", "One"));
    // Alpha is read while the silent player's reads are still waiting.
    ASSERT_TRUE(waitFor(kAlpha, [](const MprisPlayer& p) { return p.canPlay; }));

    // It never said what it can do, so nothing is sent to it.
    EXPECT_FALSE(players->send(kBeta, MediaPlayerCommand::playPause));
    EXPECT_TRUE(players->send(kAlpha, MediaPlayerCommand::playPause));
    EXPECT_EQ(alpha.waitForCalls(1).size(), 1u);
}

TEST_F(MprisPlayersTest, AMalformedMetadataIsLoggedAndTheRestKept) {
    FakeMprisPlayer odd(bus.address(), kAlpha, playing("Odd", "ignored"),
                        FakeMprisPlayer::Behaviour::malformedMetadata);
    ASSERT_TRUE(waitFor(kAlpha, [](const MprisPlayer& p) { return p.isPlaying() && p.canPlay; }));
    auto player = *find(kAlpha);
    EXPECT_EQ(player.title, "");
    EXPECT_TRUE(waitFor(kAlpha, [](const MprisPlayer& p) { return p.identity == "Odd"; }));
    EXPECT_TRUE(logged("MPRIS player org.mpris.MediaPlayer2.alpha sent a malformed Metadata (s)"));
}

}  // namespace
}  // namespace tavlo
