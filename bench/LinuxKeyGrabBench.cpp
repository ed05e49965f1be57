// A media key on a real X display to the PlayPause call a player receives on
// a private session bus, through the program's own road: the key pressed
// through XTest on an Xvfb server of the benchmark's own, grabbed by the
// Linux key capture, decided on the tap's thread, carried by the command
// queue to the pinned player's controller, and sent over MPRIS to a player
// that records its arrival.
//
// Each iteration is one press, timed from the key-down's sending to the
// call's arrival; the key-up follows untimed. Its floor, timed right before
// each press: a bare D-Bus method call round trip on the same bus to the
// same player's connection (a Peer Ping, which the bus library answers on
// the player's own thread). The counters give the median and the 99th
// percentile of the presses, and the ratio of the two 99th percentiles.
// Target: a ratio of at most 3.

#include <benchmark/benchmark.h>
#include <sdbus-c++/sdbus-c++.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FloorRatio.h"
#include "Percentile.h"
#include "app/AppCoordinator.h"
#include "backends/linux/ChangeWaiter.h"
#include "backends/linux/FakeMprisPlayer.h"
#include "backends/linux/LinuxKeyCapture.h"
#include "backends/linux/LinuxPlayerServices.h"
#include "backends/linux/MprisPlayers.h"
#include "backends/linux/X11KeyGrab.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "support/PrivateSessionBus.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* kPlayerName = "org.mpris.MediaPlayer2.bench";
constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPeerInterface = "org.freedesktop.DBus.Peer";
// XF86AudioPlay in the default keymap.
constexpr xcb_keycode_t kPlayKeycode = 172;
// A sound server that is not there: the audio list stays empty.
constexpr const char* kNoSoundServer = "unix:/nonexistent";

FakeMprisPlayer::State playingPlayer() {
    FakeMprisPlayer::State state;
    state.identity = "Bench";
    state.playbackStatus = "Playing";
    state.title = "Bench track";
    return state;
}

// The program over a private bus and a virtual display: the Linux player
// services and the Linux key capture, the simulated Mac for the rest, a
// coordinator pinned to the player.
class LinuxKeyRoad {
  public:
    LinuxKeyRoad() {
        mac_->installInto(platform());
        services_ = LinuxPlayerServices::install(platform(), {bus_.address(), kNoSoundServer});
        platform().eventTaps = std::make_shared<LinuxKeyCapture>(
            nullptr, std::make_shared<X11KeyGrab>(display_.name()));
        keyboard_ = xcb_connect(display_.name().c_str(), nullptr);
    }
    ~LinuxKeyRoad() {
        if (coordinator_) {
            coordinator_->tap().stop();
        }
        xcb_disconnect(keyboard_);
        context_->runtime().runUntilIdle();
    }
    LinuxKeyRoad(const LinuxKeyRoad&) = delete;
    LinuxKeyRoad& operator=(const LinuxKeyRoad&) = delete;

    // Whether the player was seen and the tap took the keys.
    bool start() {
        if (!services_ || xcb_connection_has_error(keyboard_) != 0) {
            return false;
        }
        ChangeWaiter waiter(services_->bus->changed);
        bool seen = waiter.waitUntil([this] {
            auto list = services_->bus->players();
            return std::any_of(list.begin(), list.end(), [](const MprisPlayer& p) {
                return p.busName == kPlayerName && p.canPlay;
            });
        });
        if (!seen) {
            return false;
        }
        Preferences::setHasCompletedOnboarding(true);
        Preferences::setSelectedTargetAppID(std::string(kPlayerName));
        coordinator_ = AppCoordinator::make(platform());
        coordinator_->start();
        return coordinator_->tap().isRunning();
    }

    // One press of play/pause: the time from the key-down's sending to the
    // call's arrival, or none when it did not arrive within a second.
    std::optional<SteadyClock::duration> press() {
        SteadyClock::time_point sent = SteadyClock::now();
        fakeKey(XCB_KEY_PRESS);
        ++calls_;
        bool arrived = player_.waitForCalls(calls_, 1000).size() == calls_;
        SteadyClock::time_point at = SteadyClock::now();
        fakeKey(XCB_KEY_RELEASE);
        if (!arrived) {
            return std::nullopt;
        }
        return at - sent;
    }

    // The main queue's work (state reports) and the log, let go now and then.
    void settle() {
        context_->runtime().runUntilIdle();
        context_->log().memory().clear();
    }

    const std::string& busAddress() const { return bus_.address(); }

  private:
    void fakeKey(std::uint8_t type) {
        xcb_test_fake_input(keyboard_, type, kPlayKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(keyboard_);
    }

    ScopedContext context_{Runtime::Mode::real};
    VirtualDisplay display_;
    PrivateSessionBus bus_;
    FakeMprisPlayer player_{bus_.address(), kPlayerName, playingPlayer()};
    std::shared_ptr<SimulatedMac> mac_ = std::make_shared<SimulatedMac>();
    std::shared_ptr<LinuxPlayerServices> services_;
    std::shared_ptr<AppCoordinator> coordinator_;
    xcb_connection_t* keyboard_ = nullptr;
    std::size_t calls_ = 0;
};

// One method call to the player's connection and its reply, and nothing else.
class BareRoundTrip {
  public:
    explicit BareRoundTrip(const std::string& busAddress)
        : connection_(sdbus::createSessionBusConnectionWithAddress(busAddress)),
          peer_(sdbus::createProxy(*connection_, kPlayerName, kPlayerPath)) {}

    std::optional<SteadyClock::duration> once() {
        SteadyClock::time_point sent = SteadyClock::now();
        try {
            peer_->callMethod("Ping")
                .onInterface(kPeerInterface)
                .withTimeout(std::chrono::seconds(1));
        } catch (const sdbus::Error&) {
            return std::nullopt;
        }
        return SteadyClock::now() - sent;
    }

  private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> peer_;
};

double seconds(SteadyClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_X11KeyToPlayer(benchmark::State& state) {
    LinuxKeyRoad road;
    if (!road.start()) {
        state.SkipWithError("the player was not seen, or the key grab was refused");
        return;
    }
    BareRoundTrip roundTrip(road.busAddress());
    // The first presses settle the controller, the proxies and the caches.
    for (int i = 0; i < 16; ++i) {
        if (!road.press() || !roundTrip.once()) {
            state.SkipWithError("a warm-up press or call did not arrive within 1 s");
            return;
        }
    }
    road.settle();
    FloorRatio ratio(state, 3.0, FloorRatio::Statistic::p99);
    std::vector<double> micros;
    for (auto _ : state) {
        std::optional<SteadyClock::duration> floor = roundTrip.once();
        std::optional<SteadyClock::duration> latency = road.press();
        if (!latency || !floor) {
            state.SkipWithError("a press or a call did not arrive within 1 s");
            return;
        }
        ratio.floorTook(seconds(*floor));
        ratio.workTook(seconds(*latency));
        micros.push_back(seconds(*latency) * 1e6);
        if (micros.size() % 256 == 0) {
            road.settle();
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
    ratio.report();
}
BENCHMARK(BM_X11KeyToPlayer)
    ->Name("LinuxKeys/X11KeyToPlayPause")
    // Enough presses that the 99th percentile is not a handful of them.
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlo
