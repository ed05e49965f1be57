// Audio activity from a real sound server: a pulseaudio of the test's own
// with a null sink, and a real mpv playing to it.

#include "backends/linux/PulseAudioProcesses.h"

#include <gtest/gtest.h>

#include "LinuxAppFixture.h"
#include "PrivateSoundServer.h"
#include "RealMpv.h"
#include "activity/AudioActivity.h"
#include "activity/AudioActivityHold.h"
#include "base/ThreadCheck.h"
#include "support/RunOffMain.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

using std::chrono::milliseconds;

// The sound server comes first: the fixture's services ask it.
struct SoundServerFirst {
    PrivateSoundServer sound;
};

class PulseAudioProcessesTest : public SoundServerFirst, public LinuxAppFixture {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    PulseAudioProcessesTest() : LinuxAppFixture(sound.address()) {}

    // What the server says, for a failure's message.
    std::string streams() {
        std::string text;
        auto list = PulseAudioProcesses::readStreams(sound.address(), milliseconds(500));
        for (const auto& stream : list.value_or(std::vector<PulseAudioProcesses::Stream>{})) {
            text += std::to_string(stream.processID) + (stream.corked ? " corked; " : " playing; ");
        }
        return (list ? "streams: " : "no answer ") + text;
    }
    // Asks the server until `wanted` is what it says of mpv, or the deadline
    // passes; each question is one round trip to the server.
    bool waitForAudible(bool wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (AudioActivity::observe(AudioActivity::Services::of(platform()))
                    .contains(RealMpv::kBusName) == wanted) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PulseAudioProcessesTest, APlayingStreamCountsForItsPlayerUntilTheLingerAfterAPause) {
    RealMpv mpv(bus.address(), {"--ao=pulse", "--audio-device=pulse/tavlo_null"},
                {{"PULSE_SERVER", sound.address()}});
    ASSERT_TRUE(waitFor(RealMpv::kBusName,
                        [](const MprisPlayer& p) { return p.isPlaying() && p.processID > 0; }));
    ASSERT_TRUE(waitForAudible(true)) << streams();
    const TimePoint lastHeard = now();
    AudioActivityHold hold;
    EXPECT_TRUE(
        hold.update(AudioActivity::observe(AudioActivity::Services::of(platform())), lastHeard)
            .contains(RealMpv::kBusName));

    ASSERT_TRUE(services->bus->send(RealMpv::kBusName, MediaPlayerCommand::playPause));
    ASSERT_TRUE(waitFor(RealMpv::kBusName,
                        [](const MprisPlayer& p) { return p.playbackStatus == "Paused"; }));
    // A paused stream is corked: it no longer counts, and the mark lingers.
    ASSERT_TRUE(waitForAudible(false));
    const auto linger = std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(AudioActivityHold::defaultLinger));
    EXPECT_TRUE(hold.update(AudioActivity::observe(AudioActivity::Services::of(platform())),
                            lastHeard + linger)
                    .contains(RealMpv::kBusName));
    EXPECT_FALSE(hold.update(AudioActivity::observe(AudioActivity::Services::of(platform())),
                             lastHeard + linger + milliseconds(1))
                     .contains(RealMpv::kBusName));
}

using SoundServerAbsent = LinuxAppFixture;

TEST_F(SoundServerAbsent, NothingIsAudibleAndALineSaysWhy) {
    // On a queue, as the monitor asks: the reading blocks.
    EXPECT_TRUE(runOffMain(context->runtime(), [] {
                    return AudioActivity::observe(AudioActivity::Services::of(platform()));
                }).empty());
    EXPECT_TRUE(logged(std::string(PulseAudioProcesses::kUnreadable)));
}

// The panel asks every two seconds while it is open: a missing server is said
// once, and again only once it was there in between.
TEST_F(SoundServerAbsent, TheMissingServerIsSaidOnceUntilItWasThereInBetween) {
    // The test's own thread makes the blocking readings, as the monitor's queue would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    TemporaryFolder folder;
    const std::string socket = folder.path("native");
    PulseAudioProcesses sound(platform().mediaPlayers, "unix:" + socket, milliseconds(300));
    auto lines = [&] {
        std::size_t count = 0;
        for (const auto& record : context->log().memory().records()) {
            count += record.category == "audio-activity" &&
                     record.message == PulseAudioProcesses::kUnreadable;
        }
        return count;
    };
    context->log().memory().clear();
    for (int reading = 0; reading < 3; ++reading) {
        EXPECT_TRUE(sound.producingSound().empty());
    }
    EXPECT_EQ(lines(), 1u);
    {
        PrivateSoundServer server(socket);
        EXPECT_TRUE(sound.producingSound().empty());
        EXPECT_EQ(lines(), 1u);
    }
    for (int reading = 0; reading < 3; ++reading) {
        EXPECT_TRUE(sound.producingSound().empty());
    }
    EXPECT_EQ(lines(), 2u);
}

TEST(PulseAudioProcessesReading, AServerThatIsNotThereFailsTheListQuery) {
    ScopedContext context{Runtime::Mode::real};
    EXPECT_FALSE(PulseAudioProcesses::readStreams("unix:/nonexistent/native", milliseconds(300))
                     .has_value());
}

}  // namespace
}  // namespace tavlo
