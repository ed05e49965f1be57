// The system's now-playing record on Linux, as the card reads it: the
// playing MPRIS player of a private bus, its artwork from disk or the network.

#include "backends/linux/MprisNowPlaying.h"

#include <gtest/gtest.h>

#include "FakeMprisPlayer.h"
#include "LinuxAppFixture.h"
#include "backends/sim/SimHttpResponder.h"
#include "backends/sim/SimImageDecoder.h"
#include "nowplaying/SystemNowPlaying.h"
#include "platform/NowPlayingService.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

constexpr const char* kAlphaName = "org.mpris.MediaPlayer2.alpha";
constexpr const char* kBetaName = "org.mpris.MediaPlayer2.beta";
constexpr const char* kCoverAddress = "https://covers.example/alpha.png";

FakeMprisPlayer::State playingTrack(std::string title, std::string artUrl = {}) {
    FakeMprisPlayer::State state;
    state.identity = "Alpha";
    state.playbackStatus = "Playing";
    state.title = std::move(title);
    state.artists = {"First", "Second"};
    state.artUrl = std::move(artUrl);
    return state;
}

class MprisNowPlayingTest : public LinuxAppFixture {
  protected:
    std::optional<SystemNowPlayingInfo> readOnce() {
        auto source = SystemNowPlaying::create(
            {*platform().nowPlaying, *platform().workspace, *platform().imageDecoder});
        EXPECT_TRUE(source->isAvailable());
        std::optional<SystemNowPlayingInfo> reading;
        int calls = 0;
        source->read([&](std::optional<SystemNowPlayingInfo> r) {
            EXPECT_TRUE(context->runtime().isMainThread());
            reading = std::move(r);
            ++calls;
        });
        EXPECT_TRUE(
            context->runtime().runUntil([&] { return calls > 0; }, std::chrono::seconds(5)));
        context->runtime().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return reading;
    }
    bool waitForTitle(const std::string& busName, const std::string& title) {
        return waitFor(busName, [&](const MprisPlayer& p) { return p.title == title; });
    }

    TemporaryFolder folder;
};

TEST_F(MprisNowPlayingTest, ReadsThePlayerThatStartedPlayingLast) {
    FakeMprisPlayer alpha(bus.address(), kAlphaName, playingTrack("Alpha song"));
    ASSERT_TRUE(waitForTitle(kAlphaName, "Alpha song"));
    FakeMprisPlayer::State paused = playingTrack("Beta song");
    paused.playbackStatus = "Paused";
    FakeMprisPlayer beta(bus.address(), kBetaName, paused);
    ASSERT_TRUE(waitForTitle(kBetaName, "Beta song"));

    auto reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, "Alpha song");
    EXPECT_EQ(reading->artist, "First, Second");
    EXPECT_TRUE(reading->isPlaying);
    EXPECT_FALSE(reading->artwork);

    beta.setPlaybackStatus("Playing");
    ASSERT_TRUE(waitFor(kBetaName, [](const MprisPlayer& p) { return p.isPlaying(); }));
    reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, "Beta song");
}

TEST_F(MprisNowPlayingTest, APlayerWithoutATitleGivesNoRecord) {
    FakeMprisPlayer alpha(bus.address(), kAlphaName, playingTrack(""));
    ASSERT_TRUE(waitFor(kAlphaName, [](const MprisPlayer& p) { return p.isPlaying(); }));
    EXPECT_FALSE(readOnce());
}

struct ArtworkCase {
    const char* name;
    // The player's artwork address; "FILE" stands for the test's file
    // ("file:///tmp/..."), "LOCALHOST" for it named with its host.
    std::string artUrl;
    // Makes the file's bytes, or the network's answer, when the case runs:
    // gtest copies every parameter while it registers the tests, and one of
    // these is over 8 MiB.
    std::string (*bytes)() = nullptr;
    int status = 200;
    int expectedWidth = 0;  // 0: no picture
};

class MprisArtwork : public MprisNowPlayingTest,
                     public ::testing::WithParamInterface<ArtworkCase> {};

TEST_P(MprisArtwork, GoesThroughTheDecoder) {
    const ArtworkCase& c = GetParam();
    const std::string bytes = c.bytes ? c.bytes() : std::string();
    std::string artUrl = c.artUrl;
    if (artUrl == "FILE" || artUrl == "LOCALHOST") {
        TemporaryFolder::write(folder.path("a cover.png"), bytes);
        std::string path = folder.path("a%20cover.png");
        artUrl = (artUrl == "FILE" ? "file://" : "file://localhost") + path;
    } else {
        SimHttpResponder::Response response;
        response.status = c.status;
        response.body = bytes;
        mac->http().route(artUrl, response);
    }
    FakeMprisPlayer alpha(bus.address(), kAlphaName, playingTrack("Alpha song", artUrl));
    ASSERT_TRUE(waitForTitle(kAlphaName, "Alpha song"));
    auto reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, "Alpha song");
    if (c.expectedWidth == 0) {
        EXPECT_FALSE(reading->artwork);
    } else {
        ASSERT_TRUE(reading->artwork);
        EXPECT_EQ(reading->artwork->width, c.expectedWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MprisNowPlaying, MprisArtwork,
    ::testing::Values(
        ArtworkCase{"AFileOnDisk", "FILE", [] { return SimImageDecoder::pngBytes(40, 30); }, 200,
                    40},
        ArtworkCase{"AFileNamedWithItsHost", "LOCALHOST",
                    [] { return SimImageDecoder::pngBytes(40, 30); }, 200, 40},
        ArtworkCase{"AFileOfAnotherMachine", "file://elsewhere/cover.png", nullptr, 200, 0},
        ArtworkCase{"AFileThatIsNoPicture", "FILE", [] { return std::string("not a picture"); },
                    200, 0},
        ArtworkCase{
            "AFileOverTheLimit", "FILE",
            [] { return SimImageDecoder::pngBytes(40, 30, MprisNowPlaying::kArtworkFileLimit); },
            200, 0},
        ArtworkCase{"AMissingFile", "file:///nonexistent/cover.png", nullptr, 200, 0},
        ArtworkCase{"OverTheNetwork", kCoverAddress,
                    [] { return SimImageDecoder::pngBytes(64, 64); }, 200, 64},
        ArtworkCase{"ANetworkAnswerThatIsNoSuccess", kCoverAddress,
                    [] { return SimImageDecoder::pngBytes(64, 64); }, 404, 0},
        ArtworkCase{"AnAddressOfAnotherScheme", "ftp://covers.example/alpha.png", nullptr, 200, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MprisNowPlayingTest, ObservingTellsTheMainThreadOfEachChangeUntilStopped) {
    NowPlayingService& record = *platform().nowPlaying;
    int changes = 0;
    ASSERT_TRUE(record.startObserving([&] {
        EXPECT_TRUE(context->runtime().isMainThread());
        ++changes;
    }));
    EXPECT_FALSE(record.startObserving([] {}));
    FakeMprisPlayer alpha(bus.address(), kAlphaName, playingTrack("Alpha song"));
    ASSERT_TRUE(context->runtime().runUntil([&] { return changes > 0; }, std::chrono::seconds(5)));

    record.stopObserving();
    context->runtime().runUntilIdle();
    const int before = changes;
    alpha.setTrack("Another song", {"First"});
    ASSERT_TRUE(waitForTitle(kAlphaName, "Another song"));
    context->runtime().runUntilIdle();
    EXPECT_EQ(changes, before);
}

}  // namespace
}  // namespace tavlo
