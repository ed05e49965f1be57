// The adapter against real child processes: the real launcher runs the real
// perl on a stand-in helper that plays back recorded outputs
// (tests/fixtures/adapter).

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <vector>

#include "adapter/AdapterNowPlaying.h"
#include "backends/posix/PosixApplicationShell.h"
#include "backends/posix/PosixProcessLauncher.h"
#include "backends/sim/SimImageDecoder.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MainQueue.h"
#include "base/MemoryLogSink.h"
#include "base/SerialQueue.h"
#include "platform/Platform.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

const std::string kFixtures = fixturesFolder() + "/adapter";

class AdapterNowPlayingProcessTest : public ::testing::Test {
  protected:
    AdapterNowPlayingProcessTest() {
        platform().processes = std::make_shared<PosixProcessLauncher>();
        platform().shell = std::make_shared<PosixApplicationShell>(
            PosixApplicationShell::Layout{kFixtures, kFixtures, std::nullopt, {}});
        platform().imageDecoder = std::make_shared<SimImageDecoder>();
    }

    // Plays `recording` for every run of the helper.
    void play(const std::string& recording) {
        AdapterNowPlaying::Locations locations;
        locations.script = kFixtures + "/mediaremote-adapter-standin.pl";
        locations.framework = kFixtures + "/" + recording;
        AdapterNowPlaying::setLocations(locations);
    }
    std::shared_ptr<AdapterNowPlaying> makeAdapter() {
        auto adapter = AdapterNowPlaying::create();
        listening.push_back(adapter->updated().connect(
            [this, raw = adapter.get()] { history.push_back(raw->snapshot().get()); }));
        return adapter;
    }
    // Pumps the main queue until `done` holds, at most 10 s. runUntil looks
    // after each main-queue task; a child's end or a log line posts none, so
    // it also looks every 20 ms.
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            if (context->runtime().runUntil(done, seconds(0.02))) {
                return true;
            }
        }
        return false;
    }
    // Runs blocking work off the main thread and waits for it.
    void offMain(std::function<void()> work) {
        std::atomic<bool> finished{false};
        SerialQueue queue("test.adapter-caller");
        // runUntil looks again after each main-queue task.
        queue.async([&] {
            work();
            MainQueue::shared().async([&] { finished = true; });
        });
        ASSERT_TRUE(waitFor([&] { return finished.load(); }));
    }
    MemoryLogSink& logs() { return context->log().memory(); }
    // The process identifier a recording put at the end of the title.
    static pid_t pidInTitle(const std::string& title) {
        return static_cast<pid_t>(std::stol(title.substr(title.rfind(' ') + 1)));
    }

    ScopedContext context{Runtime::Mode::real};
    std::vector<std::optional<AdapterNowPlayingSnapshot>> history;
    std::vector<Connection> listening;
};

TEST_F(AdapterNowPlayingProcessTest, StreamHandlesSplitLinesJoinedLinesAndDiffs) {
    play("stream-lines.rec");
    auto adapter = makeAdapter();
    adapter->start();
    ASSERT_TRUE(waitFor([&] { return history.size() >= 4; }));
    for (const auto& reading : history) {
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->title, "Blue Monday");
        EXPECT_EQ(reading->bundleID, "com.google.Chrome");
    }
    ASSERT_TRUE(history[0]->artwork);
    EXPECT_EQ(history[0]->artwork->width, 300);
    EXPECT_FALSE(history[0]->elapsedTime);
    EXPECT_EQ(history[1]->elapsedTime, 12.5);
    EXPECT_TRUE(history[1]->artwork);
    EXPECT_EQ(history[2]->album, "Power, Corruption & Lies");
    EXPECT_FALSE(history[3]->artwork);  // removed by the last diff
    EXPECT_EQ(history[3]->album, "Power, Corruption & Lies");
    EXPECT_EQ(history[3]->elapsedTime, 12.5);

    // The helper never ends by itself; stop() ends it without a log line.
    adapter->stop();
    ASSERT_TRUE(waitFor([&] { return history.size() == 5; }));
    EXPECT_FALSE(adapter->snapshot().get());
    EXPECT_EQ(logs().messages("adapter"), std::vector<std::string>{"adapter stream started"});
}

TEST_F(AdapterNowPlayingProcessTest, AStreamThatExitsLogsItsStatusAndKeepsTheSnapshot) {
    play("stream-exits.rec");
    auto adapter = makeAdapter();
    adapter->start();
    ASSERT_TRUE(waitFor(
        [&] { return logs().contains("adapter stream ended (status 3)") && !history.empty(); }));
    ASSERT_TRUE(adapter->snapshot().get());
    EXPECT_EQ(adapter->snapshot().get()->title, "Heroes");

    adapter->start();
    ASSERT_TRUE(waitFor([&] { return logs().count("adapter stream ended (status 3)") == 2; }));
    EXPECT_EQ(logs().count("adapter stream started"), 2u);
    EXPECT_EQ(adapter->snapshot().get()->title, "Heroes");
}

TEST_F(AdapterNowPlayingProcessTest, AStreamEndedBySignal15FromOutsideLogsNothing) {
    play("stream-terminated.rec");
    auto adapter = makeAdapter();
    adapter->start();
    ASSERT_TRUE(waitFor([&] { return !history.empty(); }));
    ASSERT_TRUE(history[0]);
    pid_t pid = pidInTitle(history[0]->title);
    // Gone once the launcher has reaped it.
    ASSERT_TRUE(waitFor([&] { return ::kill(pid, 0) != 0; }));
    ASSERT_TRUE(adapter->snapshot().get());
    adapter->stop();
    EXPECT_EQ(logs().messages("adapter"), std::vector<std::string>{"adapter stream started"});
}

TEST_F(AdapterNowPlayingProcessTest, AStreamEndedByAnotherSignalLogsIt) {
    play("stream-killed.rec");
    auto adapter = makeAdapter();
    adapter->start();
    ASSERT_TRUE(waitFor([&] { return logs().contains("adapter stream ended (status 9)"); }));
}

TEST_F(AdapterNowPlayingProcessTest, OneShotReadingsParseTheHelpersOutput) {
    play("get.rec");
    std::optional<AdapterNowPlayingSnapshot> withArtwork;
    bool completed = false;
    AdapterNowPlaying::get([&](auto reading) {
        withArtwork = reading;
        completed = true;
    });
    ASSERT_TRUE(waitFor([&] { return completed; }));
    // The output is larger than a pipe holds.
    ASSERT_TRUE(withArtwork);
    ASSERT_TRUE(withArtwork->artwork);
    EXPECT_EQ(withArtwork->artwork->width, 640);
    EXPECT_EQ(withArtwork->parentBundleID, "com.google.Chrome");

    std::optional<AdapterNowPlayingSnapshot> sync;
    offMain([&] {
        sync = AdapterNowPlaying::getSync();
        AdapterNowPlaying::send(2);
    });
    ASSERT_TRUE(sync);  // from the "--no-artwork" section
    EXPECT_FALSE(sync->artwork);
    EXPECT_FALSE(sync->isPlaying);
    EXPECT_EQ(sync->duration, 448.0);
    EXPECT_TRUE(AdapterNowPlaying::recentOwner(seconds(60)));
    EXPECT_TRUE(logs().messages("adapter").empty());
}

TEST_F(AdapterNowPlayingProcessTest, JunkOutputGivesNothingSilently) {
    play("junk.rec");
    bool completed = false;
    AdapterNowPlaying::get([&](auto reading) {
        EXPECT_FALSE(reading);
        completed = true;
    });
    ASSERT_TRUE(waitFor([&] { return completed; }));
    std::optional<AdapterNowPlayingSnapshot> sync;
    offMain([&] { sync = AdapterNowPlaying::getSync(); });
    EXPECT_FALSE(sync);
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(60)));
    EXPECT_TRUE(logs().messages("adapter").empty());
}

TEST_F(AdapterNowPlayingProcessTest, AHelperThatNeverEndsIsTerminatedAtTheLimit) {
    play("hang.rec");
    std::optional<AdapterNowPlayingSnapshot> sync;
    offMain([&] {
        sync = AdapterNowPlaying::getSync(seconds(0.3));
        AdapterNowPlaying::send(4, seconds(0.3));
    });
    EXPECT_FALSE(sync);
    EXPECT_EQ(logs().count("adapter sync run timed out"), 2u);
}

TEST_F(AdapterNowPlayingProcessTest, AnExecutableThatCannotRunIsLogged) {
    play("get.rec");
    auto locations = AdapterNowPlaying::locations();
    locations.executable = kFixtures + "/no-such-perl";
    AdapterNowPlaying::setLocations(locations);
    auto adapter = makeAdapter();
    adapter->start();
    ASSERT_TRUE(waitFor([&] { return history.size() == 1; }));
    EXPECT_FALSE(history[0]);
    std::optional<AdapterNowPlayingSnapshot> sync;
    offMain([&] { sync = AdapterNowPlaying::getSync(); });
    EXPECT_FALSE(sync);
    auto messages = logs().messages("adapter");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("adapter stream failed to start: launching " + kFixtures +
                                        "/no-such-perl failed: "))
        << messages[0];
    EXPECT_TRUE(messages[1].starts_with("adapter sync run failed: ")) << messages[1];
}

}  // namespace
}  // namespace tavlo
