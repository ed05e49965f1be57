#include "backends/posix/PosixMediaRemoteBridge.h"

#include <dlfcn.h>

#include <cmath>
#include <string>

#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimWorkspace.h"
#include "nowplaying/SystemNowPlaying.h"
#include "platform/MediaRemoteNowPlaying.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/Platform.h"
#include "support/SimFixture.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

using SetRecord = void (*)(const char*, const char*, const void*, std::size_t, double, std::int32_t,
                           int);
using Counter = int (*)();

constexpr int kNow = 2;

// The test library's own controls, reached the way the bridge reaches it.
template <class F>
F control(const std::string& path, const char* name) {
    void* handle = dlopen(path.c_str(), RTLD_NOW);
    EXPECT_NE(handle, nullptr) << dlerror();
    return reinterpret_cast<F>(dlsym(handle, name));
}

class PosixMediaRemoteBridgeTest : public SimFixture {
  protected:
    PosixMediaRemoteBridge bridge;
    SetRecord setRecord = control<SetRecord>(testMediaRemote(), "TavloTestMediaRemoteSet");

    // The record over the library at `path`, opened through the bridge.
    std::shared_ptr<MediaRemoteNowPlaying> service(const std::string& path) {
        std::shared_ptr<MediaRemoteBridge> unowned(std::shared_ptr<void>(), &bridge);
        return std::make_shared<MediaRemoteNowPlaying>(unowned, platform().notifications, path,
                                                       kNow);
    }

    std::optional<SystemNowPlayingInfo> readOnce(SystemNowPlaying& source) {
        std::optional<SystemNowPlayingInfo> reading;
        int calls = 0;
        source.read([&](auto r) {
            reading = std::move(r);
            ++calls;
        });
        rt().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return reading;
    }
};

TEST_F(PosixMediaRemoteBridgeTest, PathThatIsNoLibraryOpensNothing) {
    EXPECT_FALSE(bridge.open("/nonexistent/MediaRemote.framework/MediaRemote", kNow));
    EXPECT_FALSE(bridge.open(fixturesFolder() + "/mediaremote/TestMediaRemote.cpp", kNow));
}

TEST_F(PosixMediaRemoteBridgeTest, LooksUpFunctionsAndConstantsByName) {
    auto framework = bridge.open(testMediaRemote(), kNow);
    ASSERT_TRUE(framework);
    for (const char* name : {MediaRemoteSymbols::kGetInfo, MediaRemoteSymbols::kGetPID,
                             MediaRemoteSymbols::kGetIsPlaying, MediaRemoteSymbols::kRegister,
                             MediaRemoteSymbols::kUnregister}) {
        EXPECT_TRUE(framework->lookUpFunction(name)) << name;
    }
    EXPECT_FALSE(framework->lookUpFunction("MRMediaRemoteSendCommand"));
    // The constant's text, not its name.
    EXPECT_EQ(framework->lookUpStringConstant(MediaRemoteSymbols::kInfoDidChange),
              "test.now-playing.info-changed");
    EXPECT_FALSE(framework->lookUpStringConstant("kMRMediaRemoteNoSuchNotification"));
}

TEST_F(PosixMediaRemoteBridgeTest, SourceOverTheLibraryReadsItsRecord) {
    auto record = service(testMediaRemote());
    ASSERT_TRUE(record->isAvailable());
    EXPECT_TRUE(record->canUnregister());
    EXPECT_EQ(record->changeNotificationNames().size(), 3u);
    auto source =
        SystemNowPlaying::create({*record, *platform().workspace, *platform().imageDecoder});
    // The library's counters live as long as the process, which other cases may share.
    auto queries = control<Counter>(testMediaRemote(), "TavloTestMediaRemoteIsPlayingQueries");
    const int queriesBefore = queries();
    auto pid = mac->workspace().launch("com.apple.Music", "Music");
    std::string png = SimImageDecoder::pngBytes(20, 10);
    setRecord("Song", "Band", png.data(), png.size(), 0.0, pid, 1);
    auto reading = readOnce(*source);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->bundleID, "com.apple.Music");
    EXPECT_EQ(reading->title, "Song");
    EXPECT_EQ(reading->artist, "Band");
    ASSERT_TRUE(reading->artwork);
    EXPECT_EQ(reading->artwork->height, 10);
    EXPECT_FALSE(reading->isPlaying);  // rate 0, whatever the flag says
    EXPECT_EQ(queries(), queriesBefore);

    setRecord("Song", nullptr, nullptr, 0, NAN, 0, 1);
    reading = readOnce(*source);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->isPlaying);
    EXPECT_FALSE(reading->bundleID);
    EXPECT_EQ(queries(), queriesBefore + 1);

    setRecord(nullptr, nullptr, nullptr, 0, NAN, 0, 0);
    EXPECT_FALSE(readOnce(*source));

    auto registrations = control<Counter>(testMediaRemote(), "TavloTestMediaRemoteRegistrations");
    source->startObserving([] {});
    EXPECT_EQ(registrations(), 1);
    source->stopObserving();
    EXPECT_EQ(registrations(), 0);
}

TEST_F(PosixMediaRemoteBridgeTest, LibraryMissingARequiredFunctionIsNoSource) {
    auto framework = bridge.open(testMediaRemotePartial(), kNow);
    ASSERT_TRUE(framework);
    EXPECT_FALSE(framework->lookUpFunction(MediaRemoteSymbols::kGetIsPlaying));
    EXPECT_FALSE(framework->lookUpFunction(MediaRemoteSymbols::kUnregister));
    EXPECT_FALSE(framework->lookUpStringConstant(MediaRemoteSymbols::kApplicationDidChange));
    EXPECT_FALSE(service(testMediaRemotePartial())->isAvailable());
}

}  // namespace
}  // namespace tavlo
