// The cost of a key press in automatic mode once a decision has been taken:
// autoController() within the reuse window, as every press of a burst after
// the first pays it. Target: a median of at most 2 µs.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppCoordinator.h"
#include "app/Preferences.h"
#include "base/Context.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedMac.h"
#include "support/AutoRoutingProbe.h"

namespace tavlo {
namespace {

void BM_AutoControllerReusedDecision(benchmark::State& state) {
    // Virtual time stands still here, so the first decision stays fresh for
    // the whole run.
    ScopedContext context(Runtime::Mode::virtualTime);
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    mac->workspace().install("com.spotify.client", "Spotify");
    mac->workspace().launch("com.spotify.client", "Spotify");
    Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));

    auto coordinator = AppCoordinator::make();
    if (!AutoRoutingProbe::autoController(*coordinator)) {
        state.SkipWithError("the first resolution found no target");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(AutoRoutingProbe::autoController(*coordinator));
    }
}
BENCHMARK(BM_AutoControllerReusedDecision)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
