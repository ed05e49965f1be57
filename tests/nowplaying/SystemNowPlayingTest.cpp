#include "nowplaying/SystemNowPlaying.h"

#include <vector>

#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimMediaRemote.h"
#include "backends/sim/SimNotificationCenter.h"
#include "backends/sim/SimWorkspace.h"
#include "platform/MediaRemoteNowPlaying.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/Platform.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

const std::vector<std::string> kRequired = {
    MediaRemoteSymbols::kGetInfo, MediaRemoteSymbols::kGetPID, MediaRemoteSymbols::kGetIsPlaying,
    MediaRemoteSymbols::kRegister};
const std::vector<std::string> kNames = {MediaRemoteSymbols::kInfoDidChange,
                                         MediaRemoteSymbols::kApplicationDidChange,
                                         MediaRemoteSymbols::kIsPlayingDidChange};

// The system source over the simulated Mac's framework.
class SystemNowPlayingTest : public SimFixture {
  protected:
    SimMediaRemote& framework() { return mac->mediaRemote(); }
    MediaRemoteNowPlaying& record() { return mac->systemNowPlaying(); }
    // The one source of the case; none while the platform offers no record.
    std::shared_ptr<SystemNowPlaying> shared() {
        if (!source_) {
            source_ = SystemNowPlaying::create(
                {*platform().nowPlaying, *platform().workspace, *platform().imageDecoder});
        }
        return source_->isAvailable() ? source_ : nullptr;
    }

    // One reading, with the main queue run until it has arrived.
    std::optional<SystemNowPlayingInfo> readOnce() {
        auto source = shared();
        EXPECT_TRUE(source);
        int calls = 0;
        std::optional<SystemNowPlayingInfo> reading;
        source->read([&](std::optional<SystemNowPlayingInfo> r) {
            EXPECT_TRUE(rt().isMainThread());
            ++calls;
            reading = std::move(r);
        });
        rt().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return reading;
    }

  private:
    std::shared_ptr<SystemNowPlaying> source_;
};

TEST_F(SystemNowPlayingTest, CreatedOnceWithEveryLookupInOrder) {
    auto first = shared();
    ASSERT_TRUE(first);
    EXPECT_EQ(shared(), first);
    std::vector<std::string> expected = kRequired;
    expected.push_back(MediaRemoteSymbols::kUnregister);
    expected.insert(expected.end(), kNames.begin(), kNames.end());
    EXPECT_EQ(framework().lookups(), expected);
    EXPECT_TRUE(record().canUnregister());
    EXPECT_EQ(record().changeNotificationNames(), kNames);
    EXPECT_TRUE(logs().records().empty());
}

TEST_F(SystemNowPlayingTest, MissingFrameworkMeansNoSource) {
    framework().setPresent(false);
    EXPECT_FALSE(shared());
    // Creation is not tried again.
    framework().setPresent(true);
    EXPECT_FALSE(shared());
    EXPECT_TRUE(framework().lookups().empty());
}

class MissingRequiredFunction : public SystemNowPlayingTest,
                                public ::testing::WithParamInterface<std::size_t> {};
TEST_P(MissingRequiredFunction, MeansNoSourceAndStopsTheLookups) {
    framework().removeSymbol(kRequired[GetParam()]);
    EXPECT_FALSE(shared());
    std::vector<std::string> expected(kRequired.begin(), kRequired.begin() + GetParam() + 1);
    EXPECT_EQ(framework().lookups(), expected);
}
INSTANTIATE_TEST_SUITE_P(SystemNowPlaying, MissingRequiredFunction, ::testing::Values(0, 1, 2, 3),
                         [](const auto& p) { return kRequired[p.param]; });

class MissingNotificationName : public SystemNowPlayingTest,
                                public ::testing::WithParamInterface<std::size_t> {};
TEST_P(MissingNotificationName, IsSkippedAndTheOthersObserved) {
    framework().removeSymbol(kNames[GetParam()]);
    auto source = shared();
    ASSERT_TRUE(source);
    auto expected = kNames;
    expected.erase(expected.begin() + static_cast<long>(GetParam()));
    EXPECT_EQ(record().changeNotificationNames(), expected);
    int changes = 0;
    source->startObserving([&] { ++changes; });
    for (const auto& name : expected) {
        EXPECT_EQ(mac->notifications().observerCount(name), 1u) << name;
    }
    EXPECT_EQ(mac->notifications().observerCount(kNames[GetParam()]), 0u);
    EXPECT_EQ(changes, 1);
}
INSTANTIATE_TEST_SUITE_P(SystemNowPlaying, MissingNotificationName, ::testing::Values(0, 1, 2),
                         [](const auto& p) { return kNames[p.param]; });

TEST_F(SystemNowPlayingTest, ObservingCallsOnChangeOnceThenPerNotification) {
    auto source = shared();
    int changes = 0;
    source->startObserving([&] {
        EXPECT_TRUE(rt().isMainThread());
        ++changes;
    });
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(framework().isRegistered());
    // A second start while observing does nothing.
    source->startObserving([&] { changes += 100; });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(framework().registrations(), 1);

    framework().setInfo(SimMediaRemote::record("Song"));
    framework().setIsPlaying(true);
    rt().runUntilIdle();
    EXPECT_EQ(changes, 3);

    source->stopObserving();
    EXPECT_FALSE(record().isObserving());
    EXPECT_FALSE(framework().isRegistered());
    framework().setInfo(SimMediaRemote::record("Other"));
    rt().runUntilIdle();
    EXPECT_EQ(changes, 3);
}

TEST_F(SystemNowPlayingTest, StopBeforeStartUnregistersWhenItCan) {
    auto source = shared();
    source->stopObserving();
    EXPECT_EQ(framework().unregistrations(), 1);
    EXPECT_FALSE(record().isObserving());
}

TEST_F(SystemNowPlayingTest, WithoutUnregisterStoppingLeavesTheFrameworkRegistered) {
    framework().removeSymbol(MediaRemoteSymbols::kUnregister);
    auto source = shared();
    ASSERT_TRUE(source);
    EXPECT_FALSE(record().canUnregister());
    source->startObserving([] {});
    source->stopObserving();
    EXPECT_EQ(framework().unregistrations(), 0);
    EXPECT_TRUE(framework().isRegistered());
}

TEST_F(SystemNowPlayingTest, WithoutAnyNameEachStartRegistersAndCallsBack) {
    for (const auto& name : kNames) {
        framework().removeSymbol(name);
    }
    auto source = shared();
    int changes = 0;
    source->startObserving([&] { ++changes; });
    source->startObserving([&] { ++changes; });
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(framework().registrations(), 2);
    EXPECT_FALSE(record().isObserving());
}

TEST_F(SystemNowPlayingTest, PlaybackRateAnswersWithoutAskingThePlayingFlag) {
    auto pid = mac->workspace().launch("com.apple.Music", "Music");
    framework().setOwnerPID(pid);
    framework().setIsPlaying(true);
    for (double rate : {0.0, 1.0, 0.5}) {
        framework().setInfo(SimMediaRemote::record("Song", "Band", std::nullopt, rate));
        auto reading = readOnce();
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->isPlaying, rate > 0.0) << rate;
        EXPECT_EQ(reading->bundleID, "com.apple.Music");
    }
    EXPECT_EQ(framework().isPlayingQueries(), 0);
}

TEST_F(SystemNowPlayingTest, TitleAloneAsksThePlayingFlag) {
    framework().setInfo(SimMediaRemote::record("Song"));
    framework().setIsPlaying(true);
    auto reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, "Song");
    EXPECT_EQ(reading->artist, "");
    EXPECT_FALSE(reading->artwork);
    EXPECT_TRUE(reading->isPlaying);
    EXPECT_EQ(framework().isPlayingQueries(), 1);
    // A rate that is no number counts as none.
    auto info = SimMediaRemote::record("Song");
    info[MediaRemoteSymbols::kPlaybackRateKey] = std::string("1.0");
    framework().setInfo(info);
    framework().setIsPlaying(false);
    reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->isPlaying);
    EXPECT_EQ(framework().isPlayingQueries(), 2);
}

TEST_F(SystemNowPlayingTest, OwnerWithoutBundleIdentifierStillReads) {
    framework().setInfo(SimMediaRemote::record("Song", "Band", std::nullopt, 1.0));
    for (std::int32_t pid : {0, -1, 4242}) {  // none, negative, not running
        framework().setOwnerPID(pid);
        auto reading = readOnce();
        ASSERT_TRUE(reading) << pid;
        EXPECT_FALSE(reading->bundleID) << pid;
        EXPECT_EQ(reading->title, "Song");
    }
}

TEST_F(SystemNowPlayingTest, ArtworkDecodedWhenItIsAPicture) {
    framework().setInfo(
        SimMediaRemote::record("Song", "Band", SimImageDecoder::pngBytes(64, 32), 1.0));
    auto reading = readOnce();
    ASSERT_TRUE(reading && reading->artwork);
    EXPECT_EQ(reading->artwork->width, 64);
    framework().setInfo(SimMediaRemote::record("Song", "Band", std::string("not a picture"), 1.0));
    reading = readOnce();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->artwork);
    EXPECT_EQ(reading->artist, "Band");
}

TEST_F(SystemNowPlayingTest, UnusableRecordsGiveNoReading) {
    MediaRemoteInfo numericTitle;
    numericTitle[MediaRemoteSymbols::kTitleKey] = 3.0;
    MediaRemoteInfo noTitle;
    noTitle[MediaRemoteSymbols::kArtistKey] = std::string("Band");
    for (const auto& info : std::vector<std::optional<MediaRemoteInfo>>{
             std::nullopt, MediaRemoteInfo{}, numericTitle, noTitle}) {
        framework().setInfo(info);
        EXPECT_FALSE(readOnce());
    }
    // An empty title is still a reading.
    framework().setInfo(SimMediaRemote::record(""));
    EXPECT_TRUE(readOnce());
}

TEST_F(SystemNowPlayingTest, ConcurrentReadsEachCompleteOnce) {
    framework().setInfo(SimMediaRemote::record("Song", "Band", std::nullopt, 1.0));
    auto source = shared();
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        source->read([&](auto) { ++completions; });
    }
    rt().runUntilIdle();
    EXPECT_EQ(completions, 3);
}

}  // namespace
}  // namespace tavlo
