// The coordinator's key decision, as the tap thread asks it for every media
// key event: a key-up or an auto-repeat only answers, a fresh key-down also
// logs its line and queues one command.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/AppCoordinator.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"

namespace tavlo {
namespace {

const std::string kTidal = "com.tidal.desktop";
// Key-downs timed between two untimed drains of the command queue.
constexpr int kBatch = 256;

// A coordinator pinned to a running TIDAL on the simulated Mac, on the real
// clock. Its tap is never started: the benchmarks ask the decision directly,
// as the tap thread would. Lines are still formatted, into the context's
// memory sink only, which is emptied between batches.
class PinnedCoordinator {
  public:
    PinnedCoordinator() {
        mac_->installInto(platform());
        mac_->workspace().install(kTidal, "TIDAL");
        mac_->workspace().launch(kTidal, "TIDAL");
        Preferences::setSelectedTargetAppID("tidal");
        coordinator_ = AppCoordinator::make(platform());
        coordinator_->updateActiveController();
        logs().clear();
    }

    bool decide(bool isKeyDown, bool isRepeat) {
        return coordinator_->mediaKeyTap(coordinator_->tap(), MediaKey::next, isKeyDown, isRepeat);
    }

    // Holds the command queue until release(), so the command thread does not
    // compete with the timed decisions; the jobs queued meanwhile wait.
    void hold() {
        gate_ = std::make_shared<Semaphore>(0);
        coordinator_->commandQueue().async([gate = gate_] { gate->wait(); });
    }
    // Lets the held jobs run, waits for them, and empties what they recorded.
    // Returns how many commands reached TIDAL.
    std::size_t release() {
        gate_->signal();
        coordinator_->commandQueue().sync([] {});
        std::size_t strokes = mac_->keyEvents().receivedBy(kTidal).size();
        mac_->keyEvents().clear();
        logs().clear();
        return strokes / 2;  // a key down and a key up per command
    }

    MemoryLogSink& logs() { return context_->log().memory(); }

  private:
    ScopedContext context_{Runtime::Mode::real};
    std::shared_ptr<SimulatedMac> mac_ = std::make_shared<SimulatedMac>();
    std::shared_ptr<AppCoordinator> coordinator_;
    std::shared_ptr<Semaphore> gate_;
};

void decideWithoutCommand(benchmark::State& state, bool isKeyDown, bool isRepeat) {
    PinnedCoordinator pinned;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pinned.decide(isKeyDown, isRepeat));
    }
    if (!pinned.logs().records().empty()) {
        state.SkipWithError("a key event without a command logged a line");
    }
}

void keyUp(benchmark::State& state) {
    decideWithoutCommand(state, false, false);
}

void repeat(benchmark::State& state) {
    decideWithoutCommand(state, true, true);
}

void keyDown(benchmark::State& state) {
    PinnedCoordinator pinned;
    bool everyCommandArrived = true;
    int queued = 0;
    pinned.hold();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pinned.decide(true, false));
        if (++queued == kBatch) {
            state.PauseTiming();
            everyCommandArrived &= pinned.release() == static_cast<std::size_t>(queued);
            queued = 0;
            pinned.hold();
            state.ResumeTiming();
        }
    }
    everyCommandArrived &= pinned.release() == static_cast<std::size_t>(queued);
    if (!everyCommandArrived) {
        state.SkipWithError("a key-down did not become exactly one command");
    }
}

BENCHMARK(keyUp)->Name("KeyDecision/KeyUpAnswersOnly");
BENCHMARK(repeat)->Name("KeyDecision/RepeatAnswersOnly");
BENCHMARK(keyDown)->Name("KeyDecision/KeyDownLogsAndQueuesOneCommand");

}  // namespace
}  // namespace tavlo
