#include "adapter/AdapterNowPlaying.h"

#include <atomic>
#include <vector>

#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "base/MainQueue.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

constexpr const char* kScript = "/Applications/Tavlo.app/Contents/Resources/mediaremote-adapter.pl";
constexpr const char* kFramework =
    "/Applications/Tavlo.app/Contents/Frameworks/MediaRemoteAdapter.framework";
// A stand-in helper for the cases the simulated session does not play.
constexpr const char* kStandIn = "/opt/test/perl";

SimNowPlaying::Session chromeSession() {
    SimNowPlaying::Session s;
    s.ownerBundleID = "com.google.Chrome";
    s.title = "Blue Monday";
    s.artist = "New Order";
    s.album = "Power, Corruption & Lies";
    s.playing = true;
    s.elapsed = 12.5;
    s.duration = 448;
    s.artwork = SimImageDecoder::pngBytes(300, 300, 256);
    return s;
}

// A reading no run gives, to see that a result was written.
AdapterNowPlayingSnapshot untouched() {
    AdapterNowPlayingSnapshot s;
    s.bundleID = "untouched";
    s.title = "untouched";
    return s;
}

class AdapterNowPlayingTest : public SimFixture {
  protected:
    SimNowPlaying& session() { return mac->nowPlaying(); }

    std::shared_ptr<AdapterNowPlaying> makeAdapter() {
        auto adapter = AdapterNowPlaying::create();
        listening.push_back(adapter->updated().connect([this, raw = adapter.get()] {
            ++updates;
            history.push_back(raw->snapshot().get());
        }));
        return adapter;
    }
    // An adapter whose stream has started and delivered what it had.
    std::shared_ptr<AdapterNowPlaying> streaming() {
        auto adapter = makeAdapter();
        adapter->start();
        rt().runUntilIdle();
        return adapter;
    }
    const std::optional<AdapterNowPlayingSnapshot>& current(AdapterNowPlaying& adapter) {
        return adapter.snapshot().get();
    }
    // Runs `work` on a queue of its own (blocking reads never run on the main
    // thread) and lets virtual time pass until it has returned.
    void offMain(std::function<void()> work) {
        std::atomic<bool> done{false};
        SerialQueue queue("test.adapter-caller");
        // runUntil looks again after each main-queue task.
        queue.async([&] {
            work();
            MainQueue::shared().async([&] { done = true; });
        });
        ASSERT_TRUE(rt().runUntil([&] { return done.load(); }, seconds(60)));
    }
    // Installs a stand-in program and points the adapter at it.
    void useStandIn(SimProcessLauncher::Program program) {
        mac->processes().registerProgram(kStandIn, std::move(program));
        AdapterNowPlaying::Locations locations;
        locations.executable = kStandIn;
        AdapterNowPlaying::setLocations(locations);
    }
    std::size_t adapterLaunches() {
        return mac->processes().launches(AdapterNowPlaying::locations().executable).size();
    }

    int updates = 0;
    std::vector<std::optional<AdapterNowPlayingSnapshot>> history;
    std::vector<Connection> listening;
};

TEST_F(AdapterNowPlayingTest, StreamFollowsTheSessionThroughDiffs) {
    session().setSession(chromeSession());
    auto adapter = streaming();

    EXPECT_TRUE(logs().contains("adapter stream started"));
    auto launches = mac->processes().launches("/usr/bin/perl");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{kScript, kFramework, "stream"}));
    ASSERT_TRUE(current(*adapter));
    EXPECT_EQ(current(*adapter)->title, "Blue Monday");
    EXPECT_EQ(current(*adapter)->album, "Power, Corruption & Lies");
    ASSERT_TRUE(current(*adapter)->artwork);
    EXPECT_EQ(current(*adapter)->artwork->width, 300);

    // A diff that removes the artwork: the other fields stay.
    session().changeSession([](auto& s) { s.artwork.reset(); });
    rt().runUntilIdle();
    ASSERT_TRUE(current(*adapter));
    EXPECT_FALSE(current(*adapter)->artwork);
    EXPECT_EQ(current(*adapter)->title, "Blue Monday");
    EXPECT_EQ(current(*adapter)->elapsedTime, 12.5);

    session().changeSession([](auto& s) {
        s.title = "Age of Consent";
        s.album.reset();
    });
    rt().runUntilIdle();
    EXPECT_EQ(current(*adapter)->title, "Age of Consent");
    EXPECT_FALSE(current(*adapter)->album);
    EXPECT_EQ(current(*adapter)->artist, "New Order");
    EXPECT_EQ(updates, 3);

    // The session ends: the stream reports an empty payload, and nothing plays.
    session().setSession(std::nullopt);
    rt().runUntilIdle();
    EXPECT_FALSE(current(*adapter));
    EXPECT_EQ(updates, 4);
    adapter->stop();
    rt().runUntilIdle();
}

TEST_F(AdapterNowPlayingTest, WholeMessagesReplaceTheState) {
    session().setMessageStyle(SimNowPlaying::MessageStyle::wholeMessages);
    session().setSession(chromeSession());
    auto adapter = streaming();
    session().changeSession([](auto& s) {
        s.album.reset();
        s.artwork.reset();
    });
    rt().runUntilIdle();
    ASSERT_TRUE(current(*adapter));
    EXPECT_FALSE(current(*adapter)->album);
    EXPECT_FALSE(current(*adapter)->artwork);
    adapter->stop();
    rt().runUntilIdle();
}

TEST_F(AdapterNowPlayingTest, NewArtworkOfAnEqualSnapshotIsStored) {
    session().setSession(chromeSession());
    auto adapter = streaming();
    session().changeSession([](auto& s) { s.artwork = SimImageDecoder::pngBytes(64, 64); });
    rt().runUntilIdle();
    ASSERT_TRUE(current(*adapter) && current(*adapter)->artwork);
    EXPECT_EQ(current(*adapter)->artwork->width, 64);
    EXPECT_EQ(updates, 2);
    adapter->stop();
    rt().runUntilIdle();
}

TEST_F(AdapterNowPlayingTest, StopClearsTheSnapshotAndEndsTheProcessQuietly) {
    session().setSession(chromeSession());
    auto adapter = streaming();
    ASSERT_EQ(session().runningStreams(), 1u);
    adapter->stop();
    rt().runUntilIdle();
    EXPECT_FALSE(current(*adapter));
    EXPECT_EQ(session().runningStreams(), 0u);
    EXPECT_TRUE(mac->processes().runningProcesses().empty());
    EXPECT_EQ(logs().messages("adapter"), std::vector<std::string>{"adapter stream started"});
    // A change after the stop reaches nobody; stopping twice does nothing.
    int before = updates;
    session().changeSession([](auto& s) { s.title = "Later"; });
    adapter->stop();
    rt().runUntilIdle();
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(current(*adapter));
}

TEST_F(AdapterNowPlayingTest, ALineParsedAfterStopBringsNothingBack) {
    auto written = std::make_shared<Semaphore>(0);
    useStandIn([written](const std::shared_ptr<SimProcess>& process) {
        process->writeOutput(
            R"({"payload":{"bundleIdentifier":"com.apple.Safari","title":"Late","playing":true}})"
            "\n");
        written->signal();
        process->waitUntilEnded();
    });
    auto adapter = makeAdapter();
    adapter->start();
    written->wait();  // the line is on its way to the parser, not yet applied
    adapter->stop();
    rt().runUntilIdle();
    EXPECT_FALSE(current(*adapter));
    for (const auto& seen : history) {
        EXPECT_FALSE(seen) << seen->title;
    }
    // The reading itself still counted as a sighting of the owner.
    EXPECT_TRUE(AdapterNowPlaying::recentOwner(seconds(1)));
}

TEST_F(AdapterNowPlayingTest, ALineOfAStoppedStreamIsDroppedAfterARestart) {
    auto written = std::make_shared<Semaphore>(0);
    std::atomic<int> runs{0};
    useStandIn([written, &runs](const std::shared_ptr<SimProcess>& process) {
        const char* title = ++runs == 1 ? "Old" : "New";
        process->writeOutput(std::string(R"({"payload":{"bundleIdentifier":"b","title":")") +
                             title + R"(","playing":true}})" + "\n");
        written->signal();
        process->waitUntilEnded();
    });
    auto adapter = makeAdapter();
    adapter->start();
    written->wait();
    adapter->start();  // the old line's reading reaches the main thread only now
    written->wait();
    rt().runUntilIdle();
    ASSERT_TRUE(current(*adapter));
    EXPECT_EQ(current(*adapter)->title, "New");
    for (const auto& seen : history) {
        EXPECT_TRUE(!seen || seen->title == "New") << seen->title;
    }
    adapter->stop();
    rt().runUntilIdle();
}

// A stream's state and its unfinished line belong to that stream only. The first
// stream leaves an album in the state and half a line in the buffer; the next
// one starts with the rest of a line and then sends no album.
struct NextStreamCase {
    const char* name;
    bool stopsFirst;  // stop() and then start(), else start() on the running stream
};

class NextStream : public AdapterNowPlayingTest,
                   public ::testing::WithParamInterface<NextStreamCase> {};

TEST_P(NextStream, StartsWithoutTheLastStreamsStateOrUnfinishedLine) {
    std::atomic<int> runs{0};
    useStandIn([&runs](const std::shared_ptr<SimProcess>& process) {
        if (++runs == 1) {
            process->writeOutput(
                R"({"payload":{"bundleIdentifier":"b","title":"Old","album":"Stale","playing":true},"diff":false})"
                "\n"
                R"({"payload":{"bundleIdentifier":"b","title":"Ha)");
        } else {
            process->writeOutput(
                R"(lf","playing":true},"diff":false})"
                "\n"
                R"({"payload":{"bundleIdentifier":"b","title":"New","playing":true},"diff":true})"
                "\n");
        }
        process->waitUntilEnded();
    });
    auto adapter = streaming();
    ASSERT_TRUE(current(*adapter));
    ASSERT_EQ(current(*adapter)->album, "Stale");
    if (GetParam().stopsFirst) {
        adapter->stop();
        rt().runUntilIdle();
    }
    adapter->start();
    rt().runUntilIdle();

    ASSERT_TRUE(current(*adapter));
    EXPECT_EQ(current(*adapter)->title, "New");
    EXPECT_EQ(current(*adapter)->album, std::nullopt);
    for (const auto& seen : history) {
        EXPECT_TRUE(!seen || seen->title != "Half") << "a line made of two streams' bytes";
    }
    adapter->stop();
    rt().runUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(AdapterNowPlaying, NextStream,
                         ::testing::Values(NextStreamCase{"AfterStop", true},
                                           NextStreamCase{"OnRestart", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdapterNowPlayingTest, AStreamThatExitsKeepsItsSnapshotAndRestartsOnStart) {
    useStandIn([](const std::shared_ptr<SimProcess>& process) {
        process->writeOutput(
            R"({"payload":{"bundleIdentifier":"com.spotify.client","title":"Heroes","playing":true},"diff":false})"
            "\n");
        process->exit(3);
    });
    auto adapter = streaming();
    EXPECT_TRUE(logs().contains("adapter stream ended (status 3)"));
    ASSERT_TRUE(current(*adapter));
    EXPECT_EQ(current(*adapter)->title, "Heroes");

    adapter->start();
    rt().runUntilIdle();
    EXPECT_EQ(adapterLaunches(), 2u);
    EXPECT_EQ(logs().count("adapter stream started"), 2u);
    EXPECT_EQ(logs().count("adapter stream ended (status 3)"), 2u);
}

TEST_F(AdapterNowPlayingTest, AStreamEndedBySignal15FromOutsideLogsNothing) {
    session().setSession(chromeSession());
    auto adapter = streaming();
    auto running = mac->processes().runningProcesses();
    ASSERT_EQ(running.size(), 1u);
    running[0]->terminate();
    rt().runUntilIdle();
    EXPECT_FALSE(running[0]->isRunning());
    EXPECT_EQ(logs().messages("adapter"), std::vector<std::string>{"adapter stream started"});
    ASSERT_TRUE(current(*adapter));
    EXPECT_EQ(current(*adapter)->title, "Blue Monday");
}

TEST_F(AdapterNowPlayingTest, DestroyingTheAdapterEndsItsStream) {
    session().setSession(chromeSession());
    auto adapter = streaming();
    adapter.reset();
    rt().runUntilIdle();
    EXPECT_EQ(session().runningStreams(), 0u);
    EXPECT_EQ(logs().messages("adapter"), std::vector<std::string>{"adapter stream started"});
}

TEST_F(AdapterNowPlayingTest, OnUpdateRunsForEveryWriteEvenOfAnEqualValue) {
    session().setMessageStyle(SimNowPlaying::MessageStyle::wholeMessages);
    session().setSession(chromeSession());
    auto adapter = makeAdapter();
    std::vector<std::optional<AdapterNowPlayingSnapshot>> observed;
    auto connection = adapter->snapshot().observe([&](const auto& v) { observed.push_back(v); });
    adapter->start();
    rt().runUntilIdle();
    session().setSession(chromeSession());  // the same again
    rt().runUntilIdle();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(observed.size(), 1u);  // observers hear of changes only
    adapter->stop();
    rt().runUntilIdle();
}

TEST_F(AdapterNowPlayingTest, LaunchFailuresAreLoggedAndGiveNothing) {
    AdapterNowPlaying::Locations locations;
    locations.executable = "/nonexistent/perl";
    AdapterNowPlaying::setLocations(locations);
    auto adapter = streaming();
    EXPECT_FALSE(current(*adapter));
    EXPECT_EQ(updates, 1);  // the absent snapshot is published
    std::optional<AdapterNowPlayingSnapshot> sync;
    bool completed = false;
    offMain([&] {
        sync = AdapterNowPlaying::getSync();
        AdapterNowPlaying::send(2);
    });
    AdapterNowPlaying::get([&](auto reading) {
        completed = true;
        EXPECT_FALSE(reading);
    });
    ASSERT_TRUE(rt().runUntil([&] { return completed; }, seconds(5)));
    EXPECT_FALSE(sync);
    const std::string reason = "launching /nonexistent/perl failed: No such file or directory";
    EXPECT_EQ(logs().messages("adapter"),
              (std::vector<std::string>{
                  "adapter stream failed to start: " + reason, "adapter sync run failed: " + reason,
                  "adapter sync run failed: " + reason, "adapter get failed: " + reason}));
    // A failed start leaves the adapter stopped: stop() publishes nothing more.
    adapter->stop();
    rt().runUntilIdle();
    EXPECT_EQ(updates, 1);
}

TEST_F(AdapterNowPlayingTest, AMissingScriptOrFrameworkRunsNothing) {
    for (const char* missing : {kScript, kFramework}) {
        SCOPED_TRACE(missing);
        logs().clear();
        mac->shell().removeFile(missing);
        auto adapter = makeAdapter();
        adapter->start();
        std::optional<AdapterNowPlayingSnapshot> sync = untouched();
        offMain([&] {
            sync = AdapterNowPlaying::getSync();
            AdapterNowPlaying::send(4);
        });
        bool completed = false;
        AdapterNowPlaying::get(true, [&](auto reading) {
            completed = true;
            EXPECT_FALSE(reading);
        });
        ASSERT_TRUE(rt().runUntil([&] { return completed; }, seconds(5)));
        EXPECT_FALSE(sync);
        EXPECT_FALSE(current(*adapter));
        EXPECT_EQ(logs().count("adapter unavailable: bundled script or framework missing"), 4u);
        EXPECT_TRUE(mac->processes().launches().empty());
        mac->shell().addFile(missing);
    }
}

TEST_F(AdapterNowPlayingTest, OneShotReadingsReturnTheSessionAndRecordItsOwner) {
    auto s = chromeSession();
    s.parentBundleID = "com.google.Chrome";
    s.ownerBundleID = "com.google.Chrome.helper";
    session().setSession(s);
    std::optional<AdapterNowPlayingSnapshot> withArtwork;
    bool completed = false;
    AdapterNowPlaying::get([&](auto reading) {
        EXPECT_TRUE(rt().isMainThread());
        withArtwork = reading;
        completed = true;
    });
    ASSERT_TRUE(rt().runUntil([&] { return completed; }, seconds(5)));
    ASSERT_TRUE(withArtwork);
    ASSERT_TRUE(withArtwork->artwork);
    EXPECT_EQ(withArtwork->parentBundleID, "com.google.Chrome");

    std::optional<AdapterNowPlayingSnapshot> sync;
    offMain([&] { sync = AdapterNowPlaying::getSync(); });
    ASSERT_TRUE(sync);
    EXPECT_FALSE(sync->artwork);
    EXPECT_EQ(sync->title, "Blue Monday");
    EXPECT_EQ(sync->duration, 448.0);

    auto launches = mac->processes().launches("/usr/bin/perl");
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{kScript, kFramework, "get"}));
    EXPECT_EQ(launches[1].arguments,
              (std::vector<std::string>{kScript, kFramework, "get", "--no-artwork"}));
    auto owner = AdapterNowPlaying::recentOwner(seconds(0));
    ASSERT_TRUE(owner);
    EXPECT_EQ(*owner, (AdapterNowPlaying::SessionOwner{"com.google.Chrome.helper",
                                                       "com.google.Chrome", "Blue Monday"}));
    EXPECT_TRUE(logs().messages("adapter").empty());
}

TEST_F(AdapterNowPlayingTest, UnusableOneShotOutputGivesNothingSilently) {
    int run = 0;
    useStandIn([&run](const std::shared_ptr<SimProcess>& process) {
        const char* outputs[] = {"not json\n", "[1]\n", R"({"title":"no owner","playing":true})",
                                 ""};
        process->writeOutput(outputs[run++ % 4]);
        process->exit(0);
    });
    for (int i = 0; i < 4; ++i) {
        std::optional<AdapterNowPlayingSnapshot> sync = untouched();
        offMain([&] { sync = AdapterNowPlaying::getSync(); });
        EXPECT_FALSE(sync) << i;
    }
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(1000)));
    EXPECT_TRUE(logs().messages("adapter").empty());
}

TEST_F(AdapterNowPlayingTest, BlockingRunsGiveUpAtTheirTimeLimit) {
    session().setSession(chromeSession());
    session().setResponsive(false);
    std::optional<AdapterNowPlayingSnapshot> sync = untouched();
    double returnedAt = -1;
    offMain([&] {
        sync = AdapterNowPlaying::getSync();
        returnedAt = elapsed();
    });
    EXPECT_FALSE(sync);
    EXPECT_DOUBLE_EQ(returnedAt, 1.5);
    offMain([&] {
        AdapterNowPlaying::send(2, seconds(0.4));
        returnedAt = elapsed();
    });
    EXPECT_DOUBLE_EQ(returnedAt, 1.9);
    EXPECT_EQ(logs().count("adapter sync run timed out"), 2u);
    rt().runUntilIdle();
    EXPECT_TRUE(mac->processes().runningProcesses().empty());  // both were terminated
    EXPECT_TRUE(session().receivedCommands().empty());
}

TEST_F(AdapterNowPlayingTest, AsynchronousGetHasALimitToo) {
    session().setResponsive(false);
    bool completed = false;
    AdapterNowPlaying::get([&](auto reading) {
        completed = true;
        EXPECT_FALSE(reading);
    });
    rt().advance(AdapterNowPlaying::kGetTimeLimit - seconds(0.001));
    EXPECT_FALSE(completed);
    rt().advance(seconds(0.001));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(logs().contains("adapter get timed out"));
}

TEST_F(AdapterNowPlayingTest, SendRunsTheCommandInTheSession) {
    auto s = chromeSession();
    session().setSession(s);
    session().setUpNext({{"Temptation", "New Order", std::nullopt, 420.0, std::nullopt}});
    offMain([&] {
        AdapterNowPlaying::send(2);
        AdapterNowPlaying::send(4);
    });
    EXPECT_EQ(session().receivedCommands(), (std::vector<int>{2, 4}));
    EXPECT_FALSE(session().session()->playing);
    EXPECT_EQ(session().session()->title, "Temptation");
    auto launches = mac->processes().launches("/usr/bin/perl");
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments, (std::vector<std::string>{kScript, kFramework, "send", "4"}));
    EXPECT_TRUE(
        logs().contains("now-playing session of com.google.Chrome: play/pause, now paused"));
    EXPECT_TRUE(
        logs().contains("now-playing session of com.google.Chrome: next track, now Temptation"));
}

TEST_F(AdapterNowPlayingTest, RecentOwnerHoldsForExactlyMaxAge) {
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(15)));
    session().setSession(chromeSession());
    offMain([&] { AdapterNowPlaying::getSync(); });
    rt().advance(seconds(15));
    auto owner = AdapterNowPlaying::recentOwner(seconds(15));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->bundleID, "com.google.Chrome");
    EXPECT_EQ(owner->title, "Blue Monday");
    rt().advance(std::chrono::nanoseconds(1));
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(15)));
    EXPECT_TRUE(AdapterNowPlaying::recentOwner(seconds(16)));

    // A later reading replaces the record; an absent reading never clears it.
    session().changeSession([](auto& s) { s.title = "Temptation"; });
    offMain([&] { AdapterNowPlaying::getSync(); });
    session().setSession(std::nullopt);
    offMain([&] { EXPECT_FALSE(AdapterNowPlaying::getSync()); });
    EXPECT_EQ(AdapterNowPlaying::recentOwner(seconds(0))->title, "Temptation");
}

TEST_F(AdapterNowPlayingTest, StreamReadingsRecordTheOwnerToo) {
    session().setSession(chromeSession());
    auto adapter = streaming();
    rt().advance(seconds(20));
    EXPECT_FALSE(AdapterNowPlaying::recentOwner(seconds(15)));
    session().changeSession([](auto& s) { s.playing = false; });
    rt().runUntilIdle();
    EXPECT_TRUE(AdapterNowPlaying::recentOwner(seconds(0)));
    adapter->stop();
    rt().runUntilIdle();
}

#if TAVLO_THREAD_CHECKS
// A blocking reading waits for a child process: on the main thread it would
// freeze the interface, so the call aborts there.
TEST_F(AdapterNowPlayingTest, ABlockingReadingOnTheMainThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(AdapterNowPlaying::getSync(),
                 "AdapterNowPlaying::getSync runs off the main thread only \\(it blocks\\); "
                 "called on thread \"main\"");
}
#endif

}  // namespace
}  // namespace tavlo
