#include "app/AppCoordinator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimWorkspace.h"
#include "base/Identity.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "control/MusicAppController.h"
#include "keys/MediaKeyTap.h"
#include "settings/Preferences.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Outcome = SimEventTapService::Outcome;
using KeyPhase = SimEventTapService::KeyPhase;
using KeyRepeat = SimEventTapService::KeyRepeat;
using Posted = SimKeyEventPoster::PostedKeyEvent;
using Opened = SimWorkspace::OpenRecord;

const std::string kSpotify = "com.spotify.client";
const std::string kTidal = "com.tidal.desktop";
const std::string kVlc = "org.videolan.vlc";
constexpr std::uint64_t kCommand = 0x100000;

const std::vector<MediaKey> kAllKeys = {MediaKey::playPause, MediaKey::next, MediaKey::previous,
                                        MediaKey::fast, MediaKey::rewind};

std::string keyDownLine(MediaKey key) {
    return "media key: " + std::string(toString(key)) + " down";
}

// A started coordinator on the simulated Mac, with its three reports recorded
// as text in the order they came.
class AppCoordinatorTest : public SimFixture {
  protected:
    AppCoordinatorTest() { mac->accessibility().setTrusted(true); }
    // Stops the tap and lets its thread finish before the context goes.
    ~AppCoordinatorTest() override {
        if (coordinator) {
            coordinator->tap().stop();
        }
        rt().runUntilIdle();
    }

    void install(const std::string& bundleID, const std::string& name) {
        mac->workspace().install(bundleID, name);
    }
    std::int32_t launch(const std::string& bundleID, const std::string& name) {
        install(bundleID, name);
        return mac->workspace().launch(bundleID, name);
    }

    // Stores `selection`, makes the coordinator (reading the trust as it is
    // now) and starts it.
    void startWith(const std::optional<std::string>& selection) {
        Preferences::setSelectedTargetAppID(selection);
        coordinator = AppCoordinator::make(platform());
        connections.push_back(coordinator->routingOffReported().connect(
            [this](bool off) { report(std::string("routing off ") + (off ? "true" : "false")); }));
        connections.push_back(coordinator->permissionWarningReported().connect(
            [this] { report("permission warning"); }));
        connections.push_back(coordinator->stateReported().connect([this] {
            auto target = coordinator->currentTargetID();
            report(std::string("state: tap ") +
                   (coordinator->tap().isRunning() ? "running" : "not running") + ", target " +
                   target.value_or("none"));
        }));
        coordinator->start();
    }
    // A choice in the panel: the stored selection, then the mode re-read.
    void select(const std::optional<std::string>& selection) {
        Preferences::setSelectedTargetAppID(selection);
        coordinator->updateActiveController();
    }
    void report(const std::string& what) {
        EXPECT_TRUE(rt().isMainThread()) << what;
        reports.push_back(what);
    }
    std::vector<std::string> takeReports() {
        std::vector<std::string> taken;
        taken.swap(reports);
        return taken;
    }

    // One phase of a media key, through the system's taps.
    Outcome send(MediaKey key, KeyPhase phase, KeyRepeat repeat = KeyRepeat::no) {
        return mac->eventTaps().inject(SimEventTapService::mediaKeyEvent(key, phase, repeat));
    }
    // A down, one auto-repeat and the up of `key`; what became of each.
    std::vector<Outcome> everyPhase(MediaKey key) {
        return {send(key, KeyPhase::down), send(key, KeyPhase::down, KeyRepeat::yes),
                send(key, KeyPhase::up)};
    }
    // Presses and releases `key` and lets its command run; what became of the
    // down and the up.
    std::vector<Outcome> press(MediaKey key) {
        std::vector<Outcome> outcomes = {send(key, KeyPhase::down), send(key, KeyPhase::up)};
        rt().advance(seconds(3));
        return outcomes;
    }

    std::vector<std::string> selectorsReceivedBy(const std::string& bundleID) const {
        std::vector<std::string> selectors;
        for (const auto& event : mac->scriptingBridge().receivedBy(bundleID)) {
            selectors.push_back(event.selector);
        }
        return selectors;
    }
    // The thread that logged `message` first; empty when nothing did.
    std::string threadThatLogged(const std::string& message) {
        for (const auto& record : logs().records()) {
            if (record.message == message) {
                return record.thread;
            }
        }
        return {};
    }
    std::size_t keyDownLines() {
        std::size_t n = 0;
        for (MediaKey key : kAllKeys) {
            n += logs().count(keyDownLine(key));
        }
        return n;
    }
    bool nothingSent() const {
        return mac->keyEvents().posted().empty() && mac->scriptingBridge().received().empty();
    }

    const std::vector<Outcome> kSwallowed = {Outcome::swallowed, Outcome::swallowed};
    const std::vector<Outcome> kPassed = {Outcome::passed, Outcome::passed};

    std::shared_ptr<AppCoordinator> coordinator;
    std::vector<Connection> connections;
    std::vector<std::string> reports;
};

// Pinned to a running native player: each key becomes one operation of its
// controller, as a key stroke (TIDAL) or an Apple Event (Spotify).
struct PinnedKey {
    const char* name;
    MediaKey key;
    std::uint16_t keyCode;  // TIDAL's stroke for the operation
    std::uint64_t flags;
    const char* selector;  // Spotify's selector for it
    friend void PrintTo(const PinnedKey& c, std::ostream* os) { *os << c.name; }
};

class PinnedRunningPlayer : public AppCoordinatorTest,
                            public ::testing::WithParamInterface<PinnedKey> {};

TEST_P(PinnedRunningPlayer, KeyDownSendsOneCommandAndEveryPhaseIsSwallowed) {
    const PinnedKey& c = GetParam();
    std::int32_t tidal = launch(kTidal, "TIDAL");
    launch(kSpotify, "Spotify");
    startWith("tidal");

    EXPECT_EQ(press(c.key), kSwallowed);
    std::vector<Posted> stroke = {Posted{c.keyCode, true, c.flags, tidal, kTidal, "TIDAL"},
                                  Posted{c.keyCode, false, c.flags, tidal, kTidal, "TIDAL"}};
    EXPECT_EQ(mac->keyEvents().posted(), stroke);
    EXPECT_EQ(logs().count(keyDownLine(c.key)), 1u);

    select("spotify");
    EXPECT_EQ(press(c.key), kSwallowed);
    EXPECT_EQ(selectorsReceivedBy(kSpotify), std::vector<std::string>{c.selector});
    EXPECT_EQ(mac->keyEvents().posted(), stroke) << "TIDAL is no longer pinned";
    EXPECT_EQ(logs().count(keyDownLine(c.key)), 2u);
    EXPECT_TRUE(mac->workspace().opened().empty()) << "a running player is not opened";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PinnedRunningPlayer,
    ::testing::Values(PinnedKey{"PlayPause", MediaKey::playPause, 49, 0, "playpause"},
                      PinnedKey{"Next", MediaKey::next, 124, kCommand, "nextTrack"},
                      PinnedKey{"FastForward", MediaKey::fast, 124, kCommand, "nextTrack"},
                      PinnedKey{"Previous", MediaKey::previous, 123, kCommand, "previousTrack"},
                      PinnedKey{"Rewind", MediaKey::rewind, 123, kCommand, "previousTrack"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppCoordinatorTest, KeyIsDecidedOnTheTapThreadAndCommandedOnTheCommandQueue) {
    launch(kSpotify, "Spotify");
    startWith("spotify");
    press(MediaKey::next);
    EXPECT_EQ(threadThatLogged(keyDownLine(MediaKey::next)), queueLabel(".media-key-tap"));
    EXPECT_EQ(threadThatLogged("Sent command to Spotify"), queueLabel(".commands"));
}

// Pinned to a native player that does not run: play/pause opens it without
// sending play; every other key does nothing. Both are swallowed.
TEST_F(AppCoordinatorTest, PinnedPlayerNotRunningIsOpenedByPlayPauseOnly) {
    install(kTidal, "TIDAL");
    install(kSpotify, "Spotify");
    startWith("tidal");

    for (MediaKey key : {MediaKey::next, MediaKey::previous, MediaKey::fast, MediaKey::rewind}) {
        EXPECT_EQ(press(key), kSwallowed) << toString(key);
    }
    EXPECT_TRUE(mac->workspace().opened().empty());
    EXPECT_EQ(keyDownLines(), 4u);

    EXPECT_EQ(press(MediaKey::playPause), kSwallowed);
    EXPECT_EQ(logs().count("Launching TIDAL"), 1u);
    EXPECT_EQ(threadThatLogged("Launching TIDAL"), queueLabel(".commands"));
    std::vector<Opened> opened = {Opened{"/Applications/TIDAL.app", true, false}};
    EXPECT_EQ(mac->workspace().opened(), opened);
    EXPECT_TRUE(mac->workspace().isRunning(kTidal));
    EXPECT_TRUE(mac->keyEvents().posted().empty()) << "the play stroke is not sent";

    // A scriptable player would be launched by any Apple Event: none is sent.
    select("spotify");
    press(MediaKey::next);
    EXPECT_FALSE(mac->workspace().isRunning(kSpotify));
    press(MediaKey::playPause);
    EXPECT_EQ(logs().count("Launching Spotify"), 1u);
    opened.push_back(Opened{"/Applications/Spotify.app", true, false});
    EXPECT_EQ(mac->workspace().opened(), opened);
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
}

TEST_F(AppCoordinatorTest, PinnedPlayerNeitherRunningNorInstalledIsNotOpened) {
    startWith("vlc");
    EXPECT_EQ(press(MediaKey::playPause), kSwallowed);
    EXPECT_EQ(logs().count("Launching VLC"), 0u);
    EXPECT_TRUE(mac->workspace().opened().empty());
    EXPECT_TRUE(nothingSent());
}

TEST_F(AppCoordinatorTest, HeldKeyIsSwallowedThroughoutAndCommandsOnce) {
    std::int32_t tidal = launch(kTidal, "TIDAL");
    startWith("tidal");

    std::vector<Outcome> outcomes = {send(MediaKey::previous, KeyPhase::down)};
    for (int i = 0; i < 4; ++i) {
        rt().advance(seconds(0.1));
        outcomes.push_back(send(MediaKey::previous, KeyPhase::down, KeyRepeat::yes));
    }
    rt().advance(seconds(0.1));
    outcomes.push_back(send(MediaKey::previous, KeyPhase::up));
    rt().advance(seconds(3));

    EXPECT_EQ(outcomes, std::vector<Outcome>(6, Outcome::swallowed));
    EXPECT_EQ(mac->keyEvents().posted(),
              (std::vector<Posted>{Posted{123, true, kCommand, tidal, kTidal, "TIDAL"},
                                   Posted{123, false, kCommand, tidal, kTidal, "TIDAL"}}));
    EXPECT_EQ(logs().count(keyDownLine(MediaKey::previous)), 1u);
}

TEST_F(AppCoordinatorTest, KeyUpOrRepeatAloneCommandsNothing) {
    launch(kTidal, "TIDAL");
    startWith("tidal");
    EXPECT_EQ(send(MediaKey::next, KeyPhase::up), Outcome::swallowed);
    EXPECT_EQ(send(MediaKey::next, KeyPhase::down, KeyRepeat::yes), Outcome::swallowed);
    rt().advance(seconds(3));
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(keyDownLines(), 0u);
}

// The first command waits out an unresponsive Spotify's reply timeout, so the
// second is still queued when the selection changes: it keeps the controller
// of the moment its key went down.
TEST_F(AppCoordinatorTest, QueuedCommandKeepsItsControllerAcrossASelectionChange) {
    launch(kSpotify, "Spotify");
    std::int32_t tidal = launch(kTidal, "TIDAL");
    mac->scriptingBridge().setUnresponsive(kSpotify, true);
    startWith("spotify");

    EXPECT_EQ(send(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(send(MediaKey::playPause, KeyPhase::up), Outcome::swallowed);
    EXPECT_EQ(send(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(send(MediaKey::next, KeyPhase::up), Outcome::swallowed);
    ASSERT_TRUE(mac->scriptingBridge().received().empty()) << "the first command must still wait";

    select("tidal");
    rt().advance(seconds(5));
    EXPECT_EQ(selectorsReceivedBy(kSpotify), (std::vector<std::string>{"playpause", "nextTrack"}));
    EXPECT_TRUE(mac->keyEvents().posted().empty());

    press(MediaKey::next);
    EXPECT_EQ(mac->keyEvents().posted(),
              (std::vector<Posted>{Posted{124, true, kCommand, tidal, kTidal, "TIDAL"},
                                   Posted{124, false, kCommand, tidal, kTidal, "TIDAL"}}));
    EXPECT_EQ(selectorsReceivedBy(kSpotify).size(), 2u);
}

TEST_F(AppCoordinatorTest, EverySelectionMakesAFreshControllerAndOnlyPinningHasOne) {
    startWith("tidal");
    std::shared_ptr<MusicAppController> first = coordinator->activeController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->targetApp().id, "tidal");

    select("tidal");
    std::shared_ptr<MusicAppController> second = coordinator->activeController();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->targetApp().id, "tidal");

    select("spotify");
    ASSERT_NE(coordinator->activeController(), nullptr);
    EXPECT_EQ(coordinator->activeController()->targetApp().id, "spotify");

    select("auto");
    EXPECT_EQ(coordinator->activeController(), nullptr);
    select("tidal");
    select("winamp");
    EXPECT_EQ(coordinator->activeController(), nullptr);
}

TEST_F(AppCoordinatorTest, StartReportsTheTapThenTheRoutingModeWithItsLogLines) {
    launch(kTidal, "TIDAL");
    startWith("tidal");
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"state: tap running, target none", "routing off false",
                                        "state: tap running, target tidal"}));
    EXPECT_EQ(logs().messages("coordinator"),
              (std::vector<std::string>{"First launch; showing onboarding", "Event tap running",
                                        "Routing media keys to TIDAL"}));
    EXPECT_EQ(coordinator->currentTargetID(), "tidal");

    select("winamp");
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"routing off true", "state: tap running, target none"}));
    select(std::nullopt);
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"routing off false", "state: tap running, target auto"}));
}

// Automatic mode: "auto", the older "none" and no selection at all. Every
// phase of every key is swallowed; with no player anywhere, nothing can be
// resolved, so no key reaches a player.
struct AutomaticSelection {
    const char* name;
    std::optional<std::string> stored;
    friend void PrintTo(const AutomaticSelection& c, std::ostream* os) { *os << c.name; }
};

class AutomaticRouting : public AppCoordinatorTest,
                         public ::testing::WithParamInterface<AutomaticSelection> {};

TEST_P(AutomaticRouting, SwallowsEveryPhaseAndReportsRoutingOn) {
    startWith(GetParam().stored);
    EXPECT_EQ(coordinator->currentTargetID(), "auto");
    EXPECT_EQ(coordinator->activeController(), nullptr);
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"state: tap running, target none", "routing off false",
                                        "state: tap running, target auto"}));
    EXPECT_EQ(logs().count("Routing media keys automatically (follows what is playing)"), 1u);

    for (MediaKey key : kAllKeys) {
        EXPECT_EQ(everyPhase(key), std::vector<Outcome>(3, Outcome::swallowed)) << toString(key);
        rt().advance(seconds(3));
        EXPECT_EQ(logs().count(keyDownLine(key)), 1u) << toString(key);
    }
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(Preferences::selectedTargetAppID(), GetParam().stored) << "the stored value stays";
}

INSTANTIATE_TEST_SUITE_P(Selections, AutomaticRouting,
                         ::testing::Values(AutomaticSelection{"Auto", "auto"},
                                           AutomaticSelection{"None", "none"},
                                           AutomaticSelection{"Absent", std::nullopt}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppCoordinatorTest, UnknownSelectionTurnsRoutingOffAndEveryPhasePasses) {
    launch(kTidal, "TIDAL");
    startWith("winamp");
    EXPECT_EQ(coordinator->currentTargetID(), std::nullopt);
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"state: tap running, target none", "routing off true",
                                        "state: tap running, target none"}));
    EXPECT_EQ(logs().count("No target selected; media keys pass through"), 1u);

    for (MediaKey key : kAllKeys) {
        EXPECT_EQ(everyPhase(key), std::vector<Outcome>(3, Outcome::passed)) << toString(key);
    }
    rt().advance(seconds(3));
    EXPECT_EQ(keyDownLines(), 0u);
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(mac->workspace().opened().empty());
    EXPECT_EQ(Preferences::selectedTargetAppID(), "winamp") << "the stored value stays";

    // Pinning again captures the keys at once.
    select("tidal");
    EXPECT_EQ(press(MediaKey::next), kSwallowed);
    EXPECT_EQ(mac->keyEvents().posted().size(), 2u);
}

// Leaving automatic mode: the next key follows the new mode, not the player
// that automatic routing would pick (Spotify, which plays).
struct LeavingAutomatic {
    const char* name;
    std::string selection;
    std::vector<Outcome> outcomes;
    std::size_t strokesToTidal;
    friend void PrintTo(const LeavingAutomatic& c, std::ostream* os) { *os << c.name; }
};

class LeaveAutomatic : public AppCoordinatorTest,
                       public ::testing::WithParamInterface<LeavingAutomatic> {};

TEST_P(LeaveAutomatic, TheNextKeyFollowsTheNewMode) {
    const LeavingAutomatic& c = GetParam();
    launch(kTidal, "TIDAL");
    launch(kSpotify, "Spotify");
    SimNowPlaying::Session session;
    session.ownerBundleID = kSpotify;
    session.title = "Song 2";
    session.playing = true;
    mac->nowPlaying().setSession(session);
    startWith("auto");

    select(c.selection);
    EXPECT_EQ(press(MediaKey::next), c.outcomes);
    EXPECT_EQ(mac->keyEvents().posted().size(), c.strokesToTidal);
    EXPECT_TRUE(selectorsReceivedBy(kSpotify).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, LeaveAutomatic,
    ::testing::Values(
        LeavingAutomatic{"ToPinned", "tidal", {Outcome::swallowed, Outcome::swallowed}, 2},
        LeavingAutomatic{"ToOff", "winamp", {Outcome::passed, Outcome::passed}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Without trust the coordinator does not ask for a tap at all: the keys never
// reach it.
TEST_F(AppCoordinatorTest, WithoutTrustTheTapSeesNothing) {
    mac->accessibility().setTrusted(false);
    launch(kTidal, "TIDAL");
    startWith("tidal");

    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_TRUE(mac->eventTaps().requests().empty());
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"routing off false",
                                                       "state: tap not running, target tidal"}));
    EXPECT_EQ(press(MediaKey::playPause), kPassed);
    EXPECT_EQ(keyDownLines(), 0u);
    EXPECT_TRUE(nothingSent());
}

// A tap the system refuses: one error line, the permission warning, then the
// state with the tap not running. The tap can be started later.
TEST_F(AppCoordinatorTest, TapRefusedWithoutTrustReportsThePermissionWarning) {
    mac->accessibility().setTrusted(false);
    launch(kTidal, "TIDAL");
    startWith("tidal");
    takeReports();

    coordinator->startTap();
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"permission warning",
                                                       "state: tap not running, target tidal"}));
    // The coordinator's latest line; the start's helper clean-up logs from a
    // queue of its own, at any moment.
    std::vector<LogRecord> records = logs().records();
    std::erase_if(records, [](const LogRecord& r) { return r.category != "coordinator"; });
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().level, LogLevel::error);
    EXPECT_EQ(records.back().message, "Event tap creation failed; treating as missing permission");
    EXPECT_EQ(mac->eventTaps().requests().size(), 1u);
    EXPECT_EQ(press(MediaKey::playPause), kPassed);
    EXPECT_TRUE(nothingSent());

    mac->accessibility().setTrusted(true);
    coordinator->startTap();
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"state: tap running, target tidal"}));
    EXPECT_EQ(logs().count("Event tap running"), 1u);
    EXPECT_EQ(press(MediaKey::playPause), kSwallowed);
    EXPECT_EQ(mac->keyEvents().posted().size(), 2u);
}

TEST_F(AppCoordinatorTest, TapRefusedAtStartIsReportedBeforeTheRoutingMode) {
    mac->eventTaps().setTapsAllowed(false);
    startWith("tidal");
    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_EQ(takeReports(), (std::vector<std::string>{
                                 "permission warning", "state: tap not running, target none",
                                 "routing off false", "state: tap not running, target tidal"}));
    EXPECT_EQ(logs().messages("coordinator"),
              (std::vector<std::string>{"First launch; showing onboarding",
                                        "Event tap creation failed; treating as missing permission",
                                        "Routing media keys to TIDAL"}));
}

TEST_F(AppCoordinatorTest, ReportsLeftUnsetAreSkipped) {
    launch(kTidal, "TIDAL");
    Preferences::setSelectedTargetAppID("tidal");
    coordinator = AppCoordinator::make(platform());
    coordinator->start();
    select("winamp");
    coordinator->startTap();
    EXPECT_EQ(logs().count("No target selected; media keys pass through"), 1u);
}

TEST_F(AppCoordinatorTest, CommandQueuedForAGoneCoordinatorIsDropped) {
    launch(kTidal, "TIDAL");
    startWith("tidal");
    // Holds the queue for a second, so the command still waits when the
    // coordinator goes.
    coordinator->commandQueue().async([] { Semaphore(0).waitFor(seconds(1)); });
    EXPECT_EQ(send(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    coordinator->tap().stop();
    std::weak_ptr<AppCoordinator> weak = coordinator;
    coordinator.reset();
    rt().advance(seconds(3));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(mac->keyEvents().posted().empty());
}

}  // namespace
}  // namespace tavlo
