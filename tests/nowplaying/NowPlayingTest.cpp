#include "nowplaying/NowPlaying.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimApplicationShell.h"
#include "base/Timer.h"
#include "support/NowPlayingFixture.h"
#include "web/WebTabDetection.h"

namespace tavlo {
namespace {

constexpr const char* kDowngradeDropped = "hero downgrade dropped during adapter warm-up";

class NowPlayingTest : public NowPlayingFixture {
  protected:
    std::size_t linesStartingWith(const std::string& prefix) {
        std::size_t n = 0;
        for (const auto& m : logs().messages("now-playing")) {
            n += m.starts_with(prefix) ? 1 : 0;
        }
        return n;
    }
    // Polls once and lets everything it started finish.
    void pollNow() {
        nowPlaying->poll();
        rt().runUntilIdle();
    }
};

TEST_F(NowPlayingTest, NoTargetOrTargetNotRunningIsIdle) {
    nowPlaying->targetProvider = nullptr;
    nowPlaying->setHero(NowPlayingState::runningNoInfo("x"));
    pollNow();
    EXPECT_TRUE(state().isIdle());
    nowPlaying->targetProvider = [this] { return std::optional<TargetApp>(target("spotify")); };
    nowPlaying->setHero(NowPlayingState::runningNoInfo("x"));
    pollNow();
    EXPECT_TRUE(state().isIdle());
}

TEST_F(NowPlayingTest, AdapterSnapshotOfTheTargetIsShownWithItsPicture) {
    runTarget("spotify");
    playInSession(kSpotify, "Song", "Band", SimImageDecoder::pngBytes(64, 64));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    ASSERT_TRUE(state().isTrack()) << state().description();
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    ASSERT_TRUE(state().artwork());
    EXPECT_EQ(state().artwork()->width, 64);
    EXPECT_TRUE(logs().contains("adapter now-playing: Spotify — Song (art: true, playing: true)"));
    EXPECT_EQ(searches(), 0u);
    EXPECT_FALSE(nowPlaying->isWarmingUp());
}

struct OwnerCase {
    const char* name;
    const char* bundleID;
    std::optional<std::string> parent;
    bool matches;
};
class AdapterOwnership : public NowPlayingTest, public ::testing::WithParamInterface<OwnerCase> {};
TEST_P(AdapterOwnership, DecidesWhetherTheAdapterVouches) {
    const auto& c = GetParam();
    runTarget("spotify");
    playInSession(c.bundleID, "Song", "Band", SimImageDecoder::pngBytes(8, 8), c.parent);
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(linesStartingWith("adapter now-playing:"), c.matches ? 1u : 0u);
    // Without a vouching source, Spotify without Automation shows that it runs.
    EXPECT_EQ(state().isTrack(), c.matches) << state().description();
}
INSTANTIATE_TEST_SUITE_P(
    NowPlaying, AdapterOwnership,
    ::testing::Values(OwnerCase{"SameBundle", kSpotify, std::nullopt, true},
                      OwnerCase{"OneMoreComponent", "com.spotify.client.helper", std::nullopt,
                                true},
                      OwnerCase{"PrefixWithoutDot", "com.spotify.clientx", std::nullopt, false},
                      OwnerCase{"ParentIsTheTarget", "com.google.Chrome", kSpotify, true},
                      OwnerCase{"Neither", "com.google.Chrome", "com.apple.Safari", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NowPlayingTest, LookedUpPictureReplacesTheCardsWithoutAStateChange) {
    runTarget("spotify");
    playInSession(kSpotify, "Song (feat. Guest)", "Band, Other");
    searchFinds("Song", "Band", "https://is1.example/cover/100x100bb.jpg");
    int changes = 0;
    auto observed = nowPlaying->state().observe(
        [&](const NowPlayingState& s) { changes += s.isTrack() ? 1 : 0; });
    nowPlaying->startPolling();
    rt().runUntilIdle();
    ASSERT_TRUE(state().isTrack());
    ASSERT_TRUE(state().artwork());
    EXPECT_EQ(state().artwork()->width, 300);
    // First without the picture, then the same track with it: one change.
    std::vector<NowPlayingState> tracks;
    std::copy_if(writes.begin(), writes.end(), std::back_inserter(tracks),
                 [](const auto& s) { return s.isTrack(); });
    ASSERT_GE(tracks.size(), 2u);
    EXPECT_FALSE(tracks.front().artwork());
    EXPECT_EQ(tracks.front(), tracks.back());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mac->http().requests().front(),
              "https://itunes.apple.com/search?term=Band%20Song&media=music&entity=song&limit=5");
    // The next poll answers from the cache, and the card never loses the
    // picture meanwhile: every write of the same track carries it.
    auto shown = state().artwork();
    std::size_t before = writes.size();
    rt().advance(NowPlaying::kPollInterval);
    EXPECT_EQ(searches(), 1u);
    ASSERT_GT(writes.size(), before);
    for (std::size_t i = before; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].artwork(), shown) << writes[i].description();
    }

    // Another track starts without a picture of its own.
    searchFinds("Other", "Band", "https://is1.example/other/100x100bb.jpg");
    playInSession(kSpotify, "Other", "Band");
    before = writes.size();
    rt().advance(NowPlaying::kPollInterval);
    ASSERT_GT(writes.size(), before);
    EXPECT_EQ(writes[before].title(), "Other");
    EXPECT_FALSE(writes[before].artwork());
}

TEST_F(NowPlayingTest, SystemRecordOfTheTargetIsShown) {
    auto pid = runTarget("music");
    mac->mediaRemote().setOwnerPID(pid);
    mac->mediaRemote().setInfo(SimMediaRemote::record("Song", "Band", std::nullopt, 0.0));
    pollNow();
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, false));
    EXPECT_TRUE(
        logs().contains("system now-playing: Apple Music — Song (art: false, playing: false)"));
    // No lookup on this path.
    EXPECT_EQ(searches(), 0u);

    // An empty title is not accepted: the player is asked instead.
    mac->mediaRemote().setInfo(SimMediaRemote::record("", "Band", std::nullopt, 1.0));
    pollNow();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("Apple Music"));
}

TEST_F(NowPlayingTest, SystemRecordOfAnotherOwnerFallsBack) {
    runTarget("music");
    auto other = mac->workspace().launch("org.videolan.vlc", "VLC");
    mac->mediaRemote().setOwnerPID(other);
    mac->mediaRemote().setInfo(SimMediaRemote::record("Song", "Band", std::nullopt, 1.0));
    pollNow();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("Apple Music"));
}

TEST_F(NowPlayingTest, WithoutTheFrameworkTheFallbackFollowsTheAdapter) {
    mac->mediaRemote().setPresent(false);
    runTarget("vlc");
    pollNow();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("VLC"));
    EXPECT_EQ(mac->mediaRemote().pidQueries(), 0);
}

TEST_F(NowPlayingTest, WarmupKeepsATrackUntilTheAdapterSpeaks) {
    runTarget("vlc");
    nowPlaying->setHero(NowPlayingState::track("Earlier", "Band", nullptr, true));
    // The helper is missing: its snapshot stays absent, the timer ends the warm-up.
    mac->shell().removeFile(*AdapterNowPlaying::scriptURL());
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_TRUE(nowPlaying->isWarmingUp());
    EXPECT_EQ(state(), NowPlayingState::track("Earlier", "Band", nullptr, true));
    EXPECT_GE(logs().count(kDowngradeDropped), 1u);
    // A track is always applied.
    nowPlaying->setHero(NowPlayingState::track("Other", "Band", nullptr, true));
    EXPECT_EQ(state().title(), "Other");
    rt().advance(NowPlaying::kWarmup - std::chrono::milliseconds(1));
    EXPECT_TRUE(state().isTrack());
    rt().advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(nowPlaying->isWarmingUp());
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("VLC"));
}

TEST_F(NowPlayingTest, WarmupEndsAtTheAdaptersFirstSnapshot) {
    runTarget("vlc");
    playInSession("org.videolan.vlc", "Song", "Band", SimImageDecoder::pngBytes(8, 8));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_FALSE(nowPlaying->isWarmingUp());
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    // The session ends: after the warm-up the downgrade applies.
    mac->nowPlaying().setSession(std::nullopt);
    rt().runUntilIdle();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("VLC"));
    EXPECT_EQ(logs().count(kDowngradeDropped), 0u);
}

TEST_F(NowPlayingTest, LateSystemReadingDoesNotReplaceTheAdaptersTrack) {
    runTarget("vlc");
    playInSession("org.videolan.vlc", "Song", "Band", SimImageDecoder::pngBytes(8, 8));
    // The first poll's system reading arrives after the stream's snapshot.
    mac->mediaRemote().setAnswerDelay(std::chrono::milliseconds(300));
    nowPlaying->startPolling();
    rt().advance(std::chrono::milliseconds(200));
    ASSERT_FALSE(nowPlaying->isWarmingUp());
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    std::size_t before = writes.size();
    rt().advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    for (std::size_t i = before; i < writes.size(); ++i) {
        EXPECT_TRUE(writes[i].isTrack()) << writes[i].description();
    }
}

TEST_F(NowPlayingTest, PollsEveryTwoSecondsWhilePolling) {
    runTarget("vlc");
    // Each firing by its timer's (interval, tolerance), in seconds.
    std::map<std::pair<double, double>, int> firings;
    Timer::setFiringObserver([&](const Timer& timer) {
        ++firings[{toSeconds(timer.interval()), toSeconds(timer.tolerance())}];
    });
    nowPlaying->startPolling();
    rt().runUntilIdle();
    int before = mac->mediaRemote().pidQueries();
    rt().advance(NowPlaying::kPollInterval * 3);
    // Three ticks, and the warm-up's end.
    EXPECT_EQ(mac->mediaRemote().pidQueries() - before, 4);
    // The poll may come up to half a second late, so that the system can
    // join its wake-up to others; the warm-up ends on time.
    std::map<std::pair<double, double>, int> expected = {{{2.0, 0.5}, 3}, {{1.2, 0.0}, 1}};
    EXPECT_EQ(firings, expected);
    Timer::setFiringObserver({});
    nowPlaying->stopPolling();
    nowPlaying->stopPolling();
    EXPECT_FALSE(nowPlaying->isPolling());
    before = mac->mediaRemote().pidQueries();
    rt().advance(NowPlaying::kPollInterval * 3);
    EXPECT_EQ(mac->mediaRemote().pidQueries(), before);
    EXPECT_EQ(mac->nowPlaying().runningStreams(), 0u);
    // Nor does a change of the system's record poll once stopped.
    mac->mediaRemote().setIsPlaying(true);
    rt().runUntilIdle();
    EXPECT_EQ(mac->mediaRemote().pidQueries(), before);
}

TEST_F(NowPlayingTest, SystemChangeNotificationPolls) {
    runTarget("vlc");
    nowPlaying->startPolling();
    rt().runUntilIdle();
    int before = mac->mediaRemote().pidQueries();
    mac->mediaRemote().setIsPlaying(true);
    rt().runUntilIdle();
    EXPECT_EQ(mac->mediaRemote().pidQueries(), before + 1);
}

TEST_F(NowPlayingTest, RestartingRestartsWarmupAndStream) {
    runTarget("vlc");
    playInSession("org.videolan.vlc", "Song", "Band", SimImageDecoder::pngBytes(8, 8));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_FALSE(nowPlaying->isWarmingUp());
    nowPlaying->startPolling();
    EXPECT_TRUE(nowPlaying->isWarmingUp());
    rt().runUntilIdle();
    EXPECT_EQ(mac->nowPlaying().runningStreams(), 1u);
    EXPECT_FALSE(nowPlaying->isWarmingUp());
    EXPECT_EQ(logs().count("adapter stream started"), 2u);
}

TEST_F(NowPlayingTest, OwnerPropertiesFollowTheSessionWhateverTheTarget) {
    runTarget("vlc");
    EXPECT_FALSE(nowPlaying->mediaOwnerBundleID());
    EXPECT_FALSE(nowPlaying->mediaOwnerIsPlaying());
    playInSession("com.google.Chrome.helper", "Video", "Channel", std::nullopt,
                  "com.google.Chrome");
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("VLC"));
    EXPECT_EQ(nowPlaying->mediaOwnerBundleID(), "com.google.Chrome");
    EXPECT_EQ(nowPlaying->mediaOwnerTitle(), "Video");
    EXPECT_TRUE(nowPlaying->mediaOwnerIsPlaying());
    playInSession(kSpotify, "Song", "Band");
    rt().runUntilIdle();
    EXPECT_EQ(nowPlaying->mediaOwnerBundleID(), kSpotify);
}

class WebTargetOwnership : public NowPlayingTest {
  protected:
    void SetUp() override {
        runBrowser(kChrome, "Google Chrome",
                   {youTubeTab("a", "Karma Police - YouTube"),
                    soundCloudTab("band/song", "Paranoid Android by Radiohead")});
        runBrowser(kSafari, "Safari");
        runOffMain(rt(), [] {
            return WebTabDetection::refreshMatches(WebTabDetection::Services::of(platform()));
        });
        targetID = "youtube-web";
    }
};

TEST_F(WebTargetOwnership, SessionOfTheTargetsTabMatches) {
    playInSession(kChrome, "Karma Police", "Radiohead", SimImageDecoder::pngBytes(8, 8));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(state(), NowPlayingState::track("Karma Police", "Radiohead", nullptr, true));
}

// A title that no tab of the browser explains leaves the question open, and
// an open question is the target's: its tab is the one that may be playing.
TEST_F(WebTargetOwnership, SessionNoTabExplainsCountsAsTheTargets) {
    playInSession(kChrome, "Something Else Entirely", "Radiohead", SimImageDecoder::pngBytes(8, 8));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(state(),
              NowPlayingState::track("Something Else Entirely", "Radiohead", nullptr, true));
}

TEST_F(WebTargetOwnership, SessionOfASiblingTabDoesNot) {
    playInSession(kChrome, "Paranoid Android", "Radiohead", SimImageDecoder::pngBytes(8, 8));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(linesStartingWith("adapter now-playing:"), 0u);
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("YouTube"));
}

TEST_F(WebTargetOwnership, SessionOfAnotherBrowserDoesNot) {
    playInSession(kSafari, "Karma Police", "Radiohead", SimImageDecoder::pngBytes(8, 8));
    auto safari = mac->workspace().runningApplications(kSafari).front().processIdentifier;
    mac->mediaRemote().setOwnerPID(safari);
    mac->mediaRemote().setInfo(SimMediaRemote::record("Karma Police", "Radiohead"));
    nowPlaying->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(linesStartingWith("adapter now-playing:"), 0u);
    EXPECT_EQ(linesStartingWith("system now-playing:"), 0u);
    EXPECT_FALSE(state().isTrack());
}

}  // namespace
}  // namespace tavlo
