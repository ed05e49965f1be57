// Players over a private bus: a key's command to the PlayPause call a player
// receives, and finding twenty players at start.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ControllerFactory.h"
#include "backends/linux/ChangeWaiter.h"
#include "backends/linux/FakeMprisPlayer.h"
#include "backends/linux/MprisMediaPlayerService.h"
#include "backends/linux/MprisPlayers.h"
#include "base/Context.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "support/PrivateSessionBus.h"

namespace tavlo {
namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

bool waitForPlayers(MprisPlayers& players, std::size_t count) {
    ChangeWaiter waiter(players.changed);
    return waiter.waitUntil([&] {
        auto list = players.players();
        return list.size() >= count && std::all_of(list.begin(), list.end(),
                                                   [](const MprisPlayer& p) { return p.canPlay; });
    });
}

// From the controller the coordinator makes for the routed player to the
// player's PlayPause handler running. Reports the 99th percentile.
void BM_RoutedKeyToPlayPause(benchmark::State& state) {
    ScopedContext context(Runtime::Mode::real);
    PrivateSessionBus bus;
    FakeMprisPlayer::State playing;
    playing.identity = "Bench";
    playing.playbackStatus = "Playing";
    FakeMprisPlayer player(bus.address(), "org.mpris.MediaPlayer2.bench", playing);
    auto players = MprisPlayers::connect(bus.address());
    auto service = std::make_shared<MprisMediaPlayerService>(players);
    platform().mediaPlayers = service;
    if (!players || !waitForPlayers(*players, 1)) {
        state.SkipWithError("the player did not appear");
        return;
    }
    auto target = TargetAppRegistry::app("org.mpris.MediaPlayer2.bench");
    if (!target) {
        state.SkipWithError("no target for the player");
        return;
    }
    std::vector<double> micros;
    std::size_t calls = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        ControllerFactory::controller(*target, platform())->playPause();
        player.waitForCalls(++calls);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    platform().mediaPlayers.reset();
}
BENCHMARK(BM_RoutedKeyToPlayPause)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// From connecting to the bus to twenty players read in full.
void BM_DiscoverTwentyPlayers(benchmark::State& state) {
    ScopedContext context(Runtime::Mode::real);
    PrivateSessionBus bus;
    std::vector<std::unique_ptr<FakeMprisPlayer>> fakes;
    for (int i = 0; i < 20; ++i) {
        FakeMprisPlayer::State paused;
        paused.identity = "Player " + std::to_string(i);
        fakes.push_back(std::make_unique<FakeMprisPlayer>(
            bus.address(), "org.mpris.MediaPlayer2.bench" + std::to_string(i), paused));
    }
    for (auto _ : state) {
        auto players = MprisPlayers::connect(bus.address());
        if (!players || !waitForPlayers(*players, 20)) {
            state.SkipWithError("the players did not all appear");
            return;
        }
    }
}
BENCHMARK(BM_DiscoverTwentyPlayers)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlo
