// One audio activity observation over 200 client processes of the audio
// system, a quarter of them producing sound and a tenth of those helpers of
// a running browser, then the linger applied to the result. Target: a median
// of at most 50 microseconds.

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

#include "activity/AudioActivity.h"
#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "platform/Platform.h"

namespace tavlo {
namespace {

constexpr int kProcesses = 200;

struct AudioWorld {
    AudioWorld() {
        mac->installInto(platform());
        std::int32_t browser = mac->workspace().launch("com.google.Chrome", "Google Chrome");
        for (int i = 0; i < kProcesses; ++i) {
            SimAudioProcesses::Process process;
            process.pid = 1000 + i;
            process.bundleID = "com.example.client" + std::to_string(i);
            process.runningOutput = i % 4 == 0;
            process.responsiblePid = i % 40 == 0 ? browser : 0;
            mac->audioProcesses().addProcess(process);
        }
    }
    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<SimulatedMac> mac = std::make_shared<SimulatedMac>();
};

void BM_AudioActivityPollOf200Processes(benchmark::State& state) {
    AudioWorld world;
    AudioActivityHold hold;
    std::size_t active = 0;
    for (auto _ : state) {
        std::set<std::string> observed =
            AudioActivity::observe(AudioActivity::Services::of(platform()));
        active = hold.update(observed, now()).size();
        benchmark::DoNotOptimize(active);
    }
    // 50 sounding processes and the browser their helpers work for.
    if (active != kProcesses / 4 + 1) {
        state.SkipWithError("the observation missed processes producing sound");
    }
}

BENCHMARK(BM_AudioActivityPollOf200Processes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
