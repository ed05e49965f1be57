#include "nowplaying/NowPlaying.h"

#include <atomic>
#include <memory>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimScriptingBridge.h"
#include "base/Base64.h"
#include "base/SerialQueue.h"
#include "platform/Platform.h"
#include "support/NowPlayingFixture.h"

namespace tavlo {
namespace {

constexpr std::int64_t kPlaying = 0x6B505350;  // 'kPSP'
constexpr std::int64_t kPaused = 0x6B505370;   // 'kPSp'
constexpr const char* kCover = "https://i.scdn.co/image/ab67616d0000b273";

class NowPlayingReadersTest : public NowPlayingFixture {
  protected:
    void fallback(const std::string& id) {
        nowPlaying->perAppFallback(target(id));
        rt().runUntilIdle();
    }
    void setTrack(const std::string& bundleID, Json track, std::int64_t playerState = kPlaying) {
        mac->scriptingBridge().setProperty(bundleID, "currentTrack", std::move(track));
        mac->scriptingBridge().setProperty(bundleID, "playerState", playerState);
    }
    void tidalWindow(std::optional<std::string> title) {
        auto pid = mac->workspace().runningApplications(kTidal).front().processIdentifier;
        mac->accessibility().setWindowTitles(
            pid, title ? std::optional<std::vector<std::string>>({*title}) : std::nullopt);
    }
};

TEST_F(NowPlayingReadersTest, SpotifyTrackWithItsFetchedCover) {
    runTarget("spotify");
    grantAutomation(kSpotify);
    setTrack(kSpotify, {{"name", "Song"}, {"artist", "Band"}, {"artworkUrl", kCover}});
    mac->http().route(kCover, answered(SimImageDecoder::pngBytes(640, 640)));
    fallback("spotify");
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    ASSERT_TRUE(state().artwork());
    EXPECT_EQ(state().artwork()->width, 640);
    // The same address on the next poll comes from the cache.
    fallback("spotify");
    EXPECT_EQ(mac->http().requestCount(kCover), 1u);
    EXPECT_TRUE(state().artwork());
}

// A player that never answers holds the reader for its short reply timeout
// (120 ticks), not the platform's minute.
TEST_F(NowPlayingReadersTest, AnUnresponsivePlayerHoldsTheReaderForTwoSeconds) {
    runTarget("spotify");
    grantAutomation(kSpotify);
    setTrack(kSpotify, {{"name", "Song"}, {"artist", "Band"}});
    mac->scriptingBridge().setUnresponsive(kSpotify, true);
    nowPlaying->perAppFallback(target("spotify"));
    // The reader holds the now-playing queue until the reply times out.
    auto freed = std::make_shared<std::atomic<bool>>(false);
    nowPlaying->queue().async([freed] { *freed = true; });
    rt().advance(std::chrono::milliseconds(1900));
    EXPECT_FALSE(*freed);
    rt().advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(state().isTrack());
}

TEST_F(NowPlayingReadersTest, SpotifyFailedFetchIsTriedAgainAndLogged) {
    runTarget("spotify");
    grantAutomation(kSpotify);
    setTrack(kSpotify, {{"name", "Song"}, {"artworkUrl", kCover}}, kPaused);
    SimHttpResponder::Response offline;
    offline.error = "The Internet connection appears to be offline.";
    mac->http().route(kCover, offline);
    fallback("spotify");
    EXPECT_EQ(state(), NowPlayingState::track("Song", "", nullptr, false));
    EXPECT_FALSE(state().artwork());
    EXPECT_TRUE(
        logs().contains("Artwork fetch failed: The Internet connection appears to be offline."));
    // Bytes that are no picture: no picture, no message, not remembered either.
    mac->http().route(kCover, answered("<html>not found</html>", 404));
    fallback("spotify");
    EXPECT_FALSE(state().artwork());
    mac->http().route(kCover, answered(SimImageDecoder::pngBytes(64, 64)));
    fallback("spotify");
    EXPECT_TRUE(state().artwork());
    EXPECT_EQ(mac->http().requestCount(kCover), 3u);
    EXPECT_EQ(logs().count("Artwork fetch failed: The Internet connection appears to be offline."),
              1u);
}

TEST_F(NowPlayingReadersTest, SpotifyCoverAddressMissingOrInvalidIsNoRequest) {
    runTarget("spotify");
    grantAutomation(kSpotify);
    for (Json track : {Json{{"name", "Song"}}, Json{{"name", "Song"}, {"artworkUrl", "::"}}}) {
        setTrack(kSpotify, track);
        fallback("spotify");
        EXPECT_EQ(state(), NowPlayingState::track("Song", "", nullptr, true));
    }
    EXPECT_TRUE(mac->http().requests().empty());
}

TEST_F(NowPlayingReadersTest, MusicTakesItsFirstArtwork) {
    runTarget("music");
    grantAutomation(kMusic);
    Json artworks = Json::array({Json{{"data", encodeBase64(SimImageDecoder::pngBytes(90, 90))}},
                                 Json{{"data", encodeBase64(SimImageDecoder::pngBytes(10, 10))}}});
    setTrack(kMusic, {{"name", "Song"}, {"artist", "Band"}, {"artworks", artworks}}, kPaused);
    fallback("music");
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, false));
    ASSERT_TRUE(state().artwork());
    EXPECT_EQ(state().artwork()->width, 90);
    // Without artworks the track has no picture.
    setTrack(kMusic, {{"name", "Song"}, {"artist", "Band"}, {"artworks", Json::array()}});
    fallback("music");
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, true));
    EXPECT_FALSE(state().artwork());
}

struct NoTrackCase {
    const char* name;
    std::optional<Json> track;
};
class WithoutAUsableTrack : public NowPlayingReadersTest,
                            public ::testing::WithParamInterface<NoTrackCase> {};
TEST_P(WithoutAUsableTrack, SpotifyAndMusicAreIdle) {
    for (const char* id : {"spotify", "music"}) {
        auto app = target(id);
        runTarget(id);
        grantAutomation(app.bundleID);
        if (GetParam().track) {
            setTrack(app.bundleID, *GetParam().track);
        }
        nowPlaying->setHero(NowPlayingState::runningNoInfo("x"));
        fallback(id);
        EXPECT_TRUE(state().isIdle()) << id << ": " << state().description();
    }
}
INSTANTIATE_TEST_SUITE_P(NowPlayingReaders, WithoutAUsableTrack,
                         ::testing::Values(NoTrackCase{"NoCurrentTrack", std::nullopt},
                                           NoTrackCase{"NoName", Json{{"artist", "Band"}}},
                                           NoTrackCase{"EmptyName",
                                                       Json{{"name", ""}, {"artist", "Band"}}},
                                           NoTrackCase{"NameNotText", Json{{"name", 7}}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NowPlayingReadersTest, ScriptingObjectThatCannotBeMadePublishesNothing) {
    runTarget("spotify");
    grantAutomation(kSpotify);
    mac->scriptingBridge().setCreationFails(kSpotify, true);
    nowPlaying->setHero(NowPlayingState::runningNoInfo("before"));
    fallback("spotify");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("before"));
}

TEST_F(NowPlayingReadersTest, WithoutGrantedAutomationOnlyThatItRuns) {
    runTarget("spotify");
    setTrack(kSpotify, {{"name", "Song"}});
    // Nothing cached: every poll logs nil and asks again.
    mac->consent().setAnswer(kSpotify, SimAppleEventConsent::kGranted);
    nowPlaying->perAppFallback(target("spotify"));
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("Spotify"));
    EXPECT_TRUE(
        logs().contains("now-playing fallback skipped for Spotify: Automation not granted "
                        "(cached: nil)"));
    rt().runUntilIdle();
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::granted);

    runTarget("music");
    grantAutomation(kMusic, SimAppleEventConsent::kDenied);
    fallback("music");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("Apple Music"));
    EXPECT_TRUE(logs().contains(
        "now-playing fallback skipped for Apple Music: Automation not granted (cached: denied)"));
    EXPECT_TRUE(mac->scriptingBridge().receivedBy(kMusic).empty());
}

TEST_F(NowPlayingReadersTest, AnyOtherPlayerOnlyRuns) {
    runTarget("vlc");
    fallback("vlc");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("VLC"));
}

TEST_F(NowPlayingReadersTest, TidalTitleWithLookedUpCoverNeverPlaying) {
    runTarget("tidal");
    mac->accessibility().setTrusted(true);
    tidalWindow("Song - Band - TIDAL");
    searchFinds("Song", "Band", "https://is1.example/c/100x100bb.jpg");
    fallback("tidal");
    EXPECT_EQ(state(), NowPlayingState::track("Song", "Band", nullptr, false));
    EXPECT_TRUE(state().artwork());
    EXPECT_TRUE(logs().contains("TIDAL window title: Song - Band - TIDAL"));
}

TEST_F(NowPlayingReadersTest, TidalToleratesOneMissThenGivesUp) {
    runTarget("tidal");
    mac->accessibility().setTrusted(true);
    tidalWindow("Song - Band");
    fallback("tidal");
    auto hit = NowPlayingState::track("Song", "Band", nullptr, false);
    EXPECT_EQ(state(), hit);
    tidalWindow("TIDAL");
    nowPlaying->setHero(NowPlayingState::idle());
    fallback("tidal");
    EXPECT_EQ(state(), hit);  // published again
    // A hit in between starts the count again.
    tidalWindow("Song - Band");
    fallback("tidal");
    tidalWindow(std::nullopt);
    fallback("tidal");
    EXPECT_EQ(state(), hit);
    fallback("tidal");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("TIDAL"));
    // Without a previous track a miss gives up at once.
    tidalWindow("   ");
    fallback("tidal");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("TIDAL"));
}

TEST_F(NowPlayingReadersTest, TidalMissWithoutAnyTrackGivesUpAtOnce) {
    runTarget("tidal");
    mac->accessibility().setTrusted(false);  // titles unreadable
    tidalWindow("Song - Band");
    fallback("tidal");
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("TIDAL"));
}

TEST_F(NowPlayingReadersTest, TidalNotRunningPublishesNothing) {
    runTarget("tidal");
    tidalWindow("Song - Band");
    mac->workspace().quit(kTidal);
    nowPlaying->setHero(NowPlayingState::runningNoInfo("before"));
    nowPlaying->pollTidal(target("tidal"));
    rt().runUntilIdle();
    EXPECT_EQ(state(), NowPlayingState::runningNoInfo("before"));
}

class ArtworkLookupTest : public NowPlayingFixture {
  protected:
    // Resolves on the queue and returns what the completion got.
    std::shared_ptr<const Image> lookUp(const std::string& track, const std::string& artist) {
        std::shared_ptr<const Image> got;
        bool called = false;
        nowPlaying->queue().async([&, self = nowPlaying] {
            self->resolveLookupArtwork(track, artist, [&](auto image) {
                got = image;
                called = true;
            });
        });
        rt().runUntilIdle();
        EXPECT_TRUE(called);
        return got;
    }
};

TEST_F(ArtworkLookupTest, FailedSearchIsAnsweredFromTheCache) {
    mac->http().route(kSearchAnswers, answered("{\"results\": []}"));
    EXPECT_FALSE(lookUp("Song", "Band"));
    EXPECT_FALSE(lookUp("Song", "Band"));
    EXPECT_EQ(searches(), 1u);
    // Another key in between, and the first is searched again.
    EXPECT_FALSE(lookUp("Other", "Band"));
    EXPECT_FALSE(lookUp("Song", "Band"));
    EXPECT_EQ(searches(), 3u);
}

TEST_F(ArtworkLookupTest, FoundCoverIsCachedUnderTheKeyAsGiven) {
    searchFinds("Song", "Band", "https://is1.example/c/100x100bb.jpg");
    auto first = lookUp("Song (feat. X)", "Band, Y");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 300);
    EXPECT_EQ(lookUp("Song (feat. X)", "Band, Y"), first);
    // The key is the text before cleaning: another spelling is searched anew.
    EXPECT_TRUE(lookUp("Song", "Band"));
    EXPECT_EQ(searches(), 2u);
}

TEST_F(ArtworkLookupTest, SearchThatNeverAnswersDoesNotKeepTheNetworkAlive) {
    auto network = std::make_shared<SimHttpResponder>();
    SimHttpResponder::Response silent;
    silent.answers = false;
    network->route(kSearchAnswers, silent);
    platform().http = network;
    // An aggregator of its own, given that network.
    auto lookups = NowPlaying::create(NowPlaying::Services::of(platform()));
    lookups->queue().async([self = lookups] {
        self->resolveLookupArtwork("Song", "Band", [](auto) { ADD_FAILURE() << "answered"; });
    });
    rt().runUntilIdle();
    ASSERT_EQ(network->requests().size(), 1u);
    std::weak_ptr<SimHttpResponder> weak = network;
    platform().http.reset();
    network.reset();
    lookups.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ArtworkLookupTest, NetworkFailuresEndWithoutAPictureOrMessage) {
    SimHttpResponder::Response offline;
    offline.error = "offline";
    mac->http().route(kSearchAnswers, offline);
    EXPECT_FALSE(lookUp("Song", "Band"));
    // A cover that is no picture.
    NowPlayingFixture::searchFinds("Other", "Band", "https://is1.example/c/100x100bb.jpg");
    mac->http().route("https://is1.example/c/300x300bb.jpg", answered("GIF? no"));
    EXPECT_FALSE(lookUp("Other", "Band"));
    EXPECT_TRUE(logs().messages("now-playing").empty());
}

}  // namespace
}  // namespace tavlo
