// The whole road of a key press on real threads and the system clock: a
// media key injected at the simulated Mac's event tap, decided on the tap
// thread, carried by the command queue to the pinned player's controller,
// until the command arrives at the simulated player: an Apple Event to
// Spotify, or a key stroke (down and up) posted to TIDAL.
//
// Each iteration is one press, timed from the key-down's injection to the
// command's arrival; the key-up follows untimed. Its floor, timed right
// before each press: a bare hand-off through the runtime's queues with no
// work, from the main thread to a serial queue and on to a second one (the
// tap's thread and the command queue), whose arrival wakes the main thread as
// a command's does. The counters give the median and the 99th percentile of
// the presses, and the ratio of the two 99th percentiles. Target: a ratio of
// at most 4.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FloorRatio.h"
#include "Percentile.h"
#include "app/AppCoordinator.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/LogRouter.h"
#include "base/MainQueue.h"
#include "base/MemoryLogSink.h"
#include "base/SerialQueue.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"

namespace tavlo {
namespace {

using SteadyClock = std::chrono::steady_clock;

enum class Route { appleEvent, keyStroke };

struct Player {
    const char* targetID;
    const char* bundleID;
    const char* name;
};

Player playerFor(Route route) {
    return route == Route::appleEvent ? Player{"spotify", "com.spotify.client", "Spotify"}
                                      : Player{"tidal", "com.tidal.desktop", "TIDAL"};
}

// A coordinator pinned to a running player on the simulated Mac, its tap
// started with Accessibility trusted, on the real clock.
class KeyRoad {
  public:
    explicit KeyRoad(Route route) : player_(playerFor(route)) {
        mac_->installInto(platform());
        mac_->accessibility().setTrusted(true);
        mac_->workspace().install(player_.bundleID, player_.name);
        mac_->workspace().launch(player_.bundleID, player_.name);
        mac_->consent().setAnswer(player_.bundleID, SimAppleEventConsent::kGranted);
        // The listeners run on the command queue's thread as the command
        // arrives; the time is taken first, then the main thread is woken.
        std::string bundleID = player_.bundleID;
        if (route == Route::appleEvent) {
            mac_->scriptingBridge().addListener(
                [this, bundleID](const SimScriptingBridge::ReceivedAppleEvent& event) {
                    if (event.bundleID == bundleID) {
                        arrived();
                    }
                });
        } else {
            mac_->keyEvents().addListener(
                [this, bundleID](const SimKeyEventPoster::PostedKeyEvent& event) {
                    if (event.bundleID == bundleID && !event.keyDown) {
                        arrived();
                    }
                });
        }
        Preferences::setSelectedTargetAppID(std::string(player_.targetID));
        coordinator_ = AppCoordinator::make(platform());
        coordinator_->start();
    }
    KeyRoad(const KeyRoad&) = delete;
    KeyRoad& operator=(const KeyRoad&) = delete;

    bool tapRunning() { return coordinator_->tap().isRunning(); }

    // One press of play/pause: the time from the key-down's injection to the
    // command's arrival, or none when it did not arrive within a second.
    std::optional<SteadyClock::duration> press() {
        arrivals_ = 0;
        SteadyClock::time_point injected = SteadyClock::now();
        if (mac_->eventTaps().inject(SimEventTapService::mediaKeyEvent(
                MediaKey::playPause, SimEventTapService::KeyPhase::down)) !=
            SimEventTapService::Outcome::swallowed) {
            return std::nullopt;
        }
        bool arrived = runtime().runUntil([this] { return arrivals_.load() > 0; }, seconds(1));
        mac_->eventTaps().inject(SimEventTapService::mediaKeyEvent(
            MediaKey::playPause, SimEventTapService::KeyPhase::up));
        if (!arrived || arrivals_.load() != 1) {
            return std::nullopt;
        }
        return SteadyClock::time_point(SteadyClock::duration(arrivedAt_.load())) - injected;
    }

    // Empties what the simulated Mac and the log recorded so far.
    void forget() {
        mac_->scriptingBridge().clear();
        mac_->keyEvents().clear();
        context_->log().memory().clear();
    }

  private:
    void arrived() {
        arrivedAt_ = SteadyClock::now().time_since_epoch().count();
        ++arrivals_;
        MainQueue::shared().async([] {});
    }

    const Player player_;
    ScopedContext context_{Runtime::Mode::real};
    std::shared_ptr<SimulatedMac> mac_ = std::make_shared<SimulatedMac>();
    std::shared_ptr<AppCoordinator> coordinator_;
    std::atomic<int> arrivals_{0};
    std::atomic<SteadyClock::rep> arrivedAt_{0};
};

// The two wake-ups a press cannot do without, and nothing else.
class BareHandOff {
  public:
    std::optional<SteadyClock::duration> once() {
        arrivals_ = 0;
        SteadyClock::time_point sent = SteadyClock::now();
        first_.async([this] {
            second_.async([this] {
                arrivedAt_ = SteadyClock::now().time_since_epoch().count();
                ++arrivals_;
                MainQueue::shared().async([] {});
            });
        });
        if (!runtime().runUntil([this] { return arrivals_.load() > 0; }, seconds(1))) {
            return std::nullopt;
        }
        return SteadyClock::time_point(SteadyClock::duration(arrivedAt_.load())) - sent;
    }

  private:
    SerialQueue first_{queueLabel(".bench.first")};
    SerialQueue second_{queueLabel(".bench.second")};
    std::atomic<int> arrivals_{0};
    std::atomic<SteadyClock::rep> arrivedAt_{0};
};

void BM_KeyRoad(benchmark::State& state) {
    KeyRoad road(static_cast<Route>(state.range(0)));
    if (!road.tapRunning()) {
        state.SkipWithError("the tap did not start");
        return;
    }
    // The first presses settle caches (Automation consent, the controller).
    for (int i = 0; i < 32; ++i) {
        if (!road.press()) {
            state.SkipWithError("a warm-up press did not become exactly one command");
            return;
        }
    }
    road.forget();
    BareHandOff handOff;
    FloorRatio ratio(state, 4.0, FloorRatio::Statistic::p99);
    std::vector<double> micros;
    for (auto _ : state) {
        std::optional<SteadyClock::duration> floor = handOff.once();
        std::optional<SteadyClock::duration> latency = road.press();
        if (!latency || !floor) {
            state.SkipWithError("a press did not become exactly one command within 1 s");
            return;
        }
        double elapsed = std::chrono::duration<double>(*latency).count();
        ratio.floorTook(std::chrono::duration<double>(*floor).count());
        ratio.workTook(elapsed);
        micros.push_back(elapsed * 1e6);
        if (micros.size() % 256 == 0) {
            road.forget();
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
    ratio.report();
}
BENCHMARK(BM_KeyRoad)
    ->Name("KeyRoad/TapToPlayer")
    ->ArgName("keyStroke")
    ->Arg(static_cast<int>(Route::appleEvent))
    ->Arg(static_cast<int>(Route::keyStroke))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlo
