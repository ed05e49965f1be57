// A media key on a real X display to the PlayPause call a player receives on
// a private session bus: the key pressed through XTest on an Xvfb server of
// the benchmark's own, grabbed by X11KeyGrab, decided on the tap's thread,
// and sent as an MPRIS PlayPause call to a player that records its arrival.
//
// Each iteration is one press, timed from the key-down's sending to the
// call's arrival; the key-up follows untimed. Target: a 99th percentile of at
// most 2 ms.

#include <benchmark/benchmark.h>
#include <sdbus-c++/sdbus-c++.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "backends/linux/X11KeyGrab.h"
#include "base/Context.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "support/PrivateSessionBus.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* kPlayerName = "org.mpris.MediaPlayer2.bench";
constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// XF86AudioPlay in the default keymap.
constexpr xcb_keycode_t kPlayKeycode = 172;

// An MPRIS player that notes when PlayPause arrives.
class ArrivalPlayer {
  public:
    explicit ArrivalPlayer(const std::string& address)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)) {
        connection_->requestName(kPlayerName);
        object_ = sdbus::createObject(*connection_, kPlayerPath);
        object_->registerMethod("PlayPause").onInterface(kPlayerInterface).implementedAs([this] {
            std::lock_guard<std::mutex> guard(mutex_);
            arrivedAt_ = SteadyClock::now();
            arrived_.notify_all();
        });
        object_->finishRegistration();
        connection_->enterEventLoopAsync();
    }
    ~ArrivalPlayer() { connection_->leaveEventLoop(); }

    void forget() {
        std::lock_guard<std::mutex> guard(mutex_);
        arrivedAt_.reset();
    }
    std::optional<SteadyClock::time_point> awaitArrival() {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(1), [this] { return arrivedAt_.has_value(); });
        return arrivedAt_;
    }

  private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<SteadyClock::time_point> arrivedAt_;
};

// Stands for the router: a key-down becomes a PlayPause call, sent without
// waiting for its reply, on the tap's thread.
class CallingDelegate final : public MediaKeyTapDelegate {
  public:
    explicit CallingDelegate(const std::string& address)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)),
          player_(sdbus::createProxy(*connection_, kPlayerName, kPlayerPath)) {}
    bool mediaKeyTap(MediaKeyTap&, MediaKey, bool isKeyDown, bool) override {
        if (isKeyDown) {
            player_->callMethod("PlayPause").onInterface(kPlayerInterface).dontExpectReply();
        }
        return true;
    }

  private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> player_;
};

double percentile(const std::vector<double>& sorted, double fraction) {
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

void BM_X11KeyToPlayer(benchmark::State& state) {
    ScopedContext context{Runtime::Mode::real};
    VirtualDisplay display;
    PrivateSessionBus bus;
    ArrivalPlayer player(bus.address());
    X11KeyGrab grab(display.name());
    auto delegate = std::make_shared<CallingDelegate>(bus.address());
    auto tap = std::make_shared<MediaKeyTap>(grab);
    tap->setDelegate(delegate);
    if (!tap->start()) {
        state.SkipWithError("the key grab was refused");
        return;
    }
    xcb_connection_t* keyboard = xcb_connect(display.name().c_str(), nullptr);
    auto press = [&]() -> std::optional<SteadyClock::duration> {
        player.forget();
        SteadyClock::time_point sent = SteadyClock::now();
        xcb_test_fake_input(keyboard, XCB_KEY_PRESS, kPlayKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(keyboard);
        std::optional<SteadyClock::time_point> arrived = player.awaitArrival();
        xcb_test_fake_input(keyboard, XCB_KEY_RELEASE, kPlayKeycode, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        xcb_flush(keyboard);
        if (!arrived) {
            return std::nullopt;
        }
        return *arrived - sent;
    };
    for (int i = 0; i < 16; ++i) {
        press();
    }
    std::vector<double> micros;
    for (auto _ : state) {
        std::optional<SteadyClock::duration> latency = press();
        if (!latency) {
            state.SkipWithError("a press did not reach the player within 1 s");
            break;
        }
        double elapsed = std::chrono::duration<double>(*latency).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    tap->stop();
    xcb_disconnect(keyboard);
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_X11KeyToPlayer)
    ->Name("LinuxKeys/X11KeyToPlayerCall")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlo
