#include "activity/AudioActivity.h"

#include <gtest/gtest.h>

#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimOperatingSystem.h"
#include "backends/sim/SimWorkspace.h"
#include "platform/Platform.h"
#include "support/RunOffMain.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Ids = std::set<std::string>;

TEST(AudioActivityHoldTest, LingersFourSecondsInclusively) {
    AudioActivityHold hold;
    TimePoint t0{};
    EXPECT_EQ(hold.update({"com.spotify.client"}, t0), Ids{"com.spotify.client"});
    EXPECT_EQ(hold.update({}, t0 + seconds(2)), Ids{"com.spotify.client"});
    EXPECT_EQ(hold.update({}, t0 + seconds(4)), Ids{"com.spotify.client"});
    EXPECT_EQ(hold.update({}, t0 + seconds(6)), Ids{});
    EXPECT_TRUE(hold.lastSeen.empty());
}

TEST(AudioActivityHoldTest, ASightingRenewsTheLinger) {
    AudioActivityHold hold(1.0);
    TimePoint t0{};
    hold.update({"a", "b"}, t0);
    EXPECT_EQ(hold.update({"b"}, t0 + seconds(1)), (Ids{"a", "b"}));
    EXPECT_EQ(hold.update({}, t0 + seconds(1.5)), Ids{"b"});
    EXPECT_EQ(hold.update({}, t0 + seconds(2.0)), Ids{"b"});
    EXPECT_EQ(hold.update({}, t0 + seconds(2.001)), Ids{});
}

class AudioActivityTest : public SimFixture {
  protected:
    SimAudioProcesses& audio() { return mac->audioProcesses(); }
    // A process producing sound, with its own bundle identifier.
    AudioObjectID playing(const std::string& bundleID, std::int32_t responsiblePid = 0) {
        return audio().addProcess({nextPid_++, bundleID, responsiblePid, true, std::nullopt});
    }
    // On a queue, as the monitor asks: the audio system's calls block.
    Ids observe() {
        return runOffMain(
            rt(), [] { return AudioActivity::observe(AudioActivity::Services::of(platform())); });
    }

    std::shared_ptr<AudioActivity> monitor =
        AudioActivity::create(AudioActivity::Services::of(platform()));
    std::vector<Ids> published;
    Connection watching =
        monitor->activeBundleIDs().observe([this](const Ids& ids) { published.push_back(ids); });

  private:
    std::int32_t nextPid_ = 900;
};

TEST_F(AudioActivityTest, OnlyProcessesWithRunningOutputCount) {
    playing("com.spotify.client");
    AudioObjectID quiet = playing("org.videolan.vlc");
    audio().setRunningOutput(quiet, false);
    EXPECT_EQ(observe(), Ids{"com.spotify.client"});
}

TEST_F(AudioActivityTest, HelperCountsForItsResponsibleApplication) {
    std::int32_t chrome = mac->workspace().launch("com.google.Chrome", "Google Chrome");
    playing("com.google.Chrome.helper", chrome);
    EXPECT_EQ(observe(), (Ids{"com.google.Chrome", "com.google.Chrome.helper"}));
    // The private function is looked up by name once per process.
    observe();
    EXPECT_EQ(audio().responsibilityLookups(), 1);

    // Without the private function a helper counts for itself only.
    ScopedContext fresh;
    auto other = std::make_shared<SimulatedMac>();
    other->installInto(platform());
    std::int32_t safari = other->workspace().launch("com.apple.Safari", "Safari");
    other->audioProcesses().addProcess({950, "com.apple.WebKit.GPU", safari, true, std::nullopt});
    other->audioProcesses().setResponsibilityAvailable(false);
    EXPECT_EQ(
        runOffMain(fresh->runtime(),
                   [] { return AudioActivity::observe(AudioActivity::Services::of(platform())); }),
        Ids{"com.apple.WebKit.GPU"});
}

TEST_F(AudioActivityTest, ProcessesThatContributeNothingExtra) {
    // Responsible for itself: once.
    playing("com.spotify.client");
    // An empty bundle identifier: nothing, even with a responsible app.
    std::int32_t chrome = mac->workspace().launch("com.google.Chrome", "Google Chrome");
    playing("", chrome);
    // A responsible process the workspace does not know.
    playing("com.example.helper", 4242);
    EXPECT_EQ(observe(), (Ids{"com.example.helper", "com.spotify.client"}));
}

TEST_F(AudioActivityTest, ProcessWithoutABundlePropertyCountsForItsResponsibleApplication) {
    std::int32_t chrome = mac->workspace().launch("com.google.Chrome", "Google Chrome");
    audio().addProcess({990, std::nullopt, chrome, true, std::nullopt});
    EXPECT_EQ(observe(), Ids{"com.google.Chrome"});
}

TEST_F(AudioActivityTest, UnreadablePropertiesSkipTheProcessSilently) {
    AudioObjectID a = playing("com.spotify.client");
    AudioObjectID b = playing("org.videolan.vlc");
    std::int32_t chrome = mac->workspace().launch("com.google.Chrome", "Google Chrome");
    AudioObjectID c = playing("com.google.Chrome.helper", chrome);
    audio().setPropertyStatus(a, AudioConstants::kProcessIsRunningOutput, -50);
    audio().setPropertyStatus(b, AudioConstants::kProcessBundleID, -50);
    audio().setPropertyStatus(c, AudioConstants::kProcessPID, -50);
    EXPECT_EQ(observe(), Ids{"com.google.Chrome.helper"});
    EXPECT_TRUE(logs().messages("audio-activity").empty());
}

struct ListFailure {
    const char* name;
    bool sizeFails;
    std::string line;
};

class AudioListFailures : public AudioActivityTest,
                          public ::testing::WithParamInterface<ListFailure> {};

TEST_P(AudioListFailures, AreLoggedWithTheStatusAndObserveNothing) {
    playing("com.spotify.client");
    if (GetParam().sizeFails) {
        audio().setListSizeStatus(560947818);
    } else {
        audio().setListStatus(560947818);
    }
    EXPECT_EQ(observe(), Ids{});
    std::vector<LogRecord> lines = logs().records();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::error);
    EXPECT_EQ(lines[0].category, "audio-activity");
    EXPECT_EQ(lines[0].message, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    AudioActivity, AudioListFailures,
    ::testing::Values(ListFailure{"Size", true, "process object list size query failed: 560947818"},
                      ListFailure{"List", false, "process object list query failed: 560947818"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AudioActivityTest, OlderSystemsReportNothingAndAskNothing) {
    playing("com.spotify.client");
    mac->operatingSystem().setVersion({14, 3, 1});
    EXPECT_EQ(observe(), Ids{});
    EXPECT_EQ(audio().listReads(), 0);
    mac->operatingSystem().setVersion({14, 4, 0});
    EXPECT_EQ(observe(), Ids{"com.spotify.client"});
}

TEST_F(AudioActivityTest, PollsEveryTwoSecondsAndLingersAfterTheSoundStops) {
    playing("com.spotify.client");
    monitor->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{"com.spotify.client"});
    EXPECT_EQ(audio().listReads(), 1);

    audio().setRunningOutput("com.spotify.client", false);
    rt().advance(seconds(4));  // polls at 2 and 4 s still hold it
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{"com.spotify.client"});
    rt().advance(seconds(2));
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{});
    EXPECT_EQ(audio().listReads(), 4);
    // Published on change only.
    EXPECT_EQ(published, (std::vector<Ids>{Ids{"com.spotify.client"}, Ids{}}));
}

TEST_F(AudioActivityTest, StoppingKeepsTheSetAndTheHoldSurvivesARestart) {
    playing("com.spotify.client");
    monitor->startPolling();
    rt().runUntilIdle();
    monitor->stopPolling();
    EXPECT_FALSE(monitor->isPolling());
    audio().setRunningOutput("com.spotify.client", false);
    rt().advance(seconds(10));
    EXPECT_EQ(audio().listReads(), 1);
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{"com.spotify.client"});

    // Restarted within the linger of a later sighting: still active at once.
    audio().setRunningOutput("com.spotify.client", true);
    monitor->startPolling();
    rt().runUntilIdle();
    monitor->stopPolling();
    audio().setRunningOutput("com.spotify.client", false);
    rt().advance(seconds(3));
    monitor->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{"com.spotify.client"});
    rt().advance(seconds(2));
    EXPECT_EQ(monitor->activeBundleIDs().get(), Ids{});
}

TEST_F(AudioActivityTest, RestartingKeepsOneSchedule) {
    monitor->startPolling();
    monitor->startPolling();
    rt().runUntilIdle();
    EXPECT_EQ(audio().listReads(), 2);
    rt().advance(seconds(2));
    EXPECT_EQ(audio().listReads(), 3);
}

TEST_F(AudioActivityTest, AGoneMonitorPublishesNothing) {
    playing("com.spotify.client");
    monitor->startPolling();
    std::weak_ptr<AudioActivity> weak = monitor;
    watching.disconnect();
    monitor.reset();
    rt().advance(seconds(4));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(published.empty());
}

}  // namespace
}  // namespace tavlo
