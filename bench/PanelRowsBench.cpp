// The panel's navigable rows with every native player of the catalogue
// installed and both web players visible (one with a tab, one pinned).
// Target: a median of at most 2 microseconds.

#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "ui/panel/PanelViewModel.h"

namespace tavlo {
namespace {

struct PanelWorld {
    PanelWorld() {
        mac->installInto(platform());
        for (const TargetApp& app : TargetAppRegistry::all()) {
            mac->workspace().install(app.bundleID, app.displayName);
        }
        model = std::make_unique<PanelViewModel>();
        model->webTabs.set(
            {{"youtube-web", WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome",
                                         "https://www.youtube.com/watch?v=a", "A"}}});
        model->selectedTargetID.set("soundcloud-web");
    }
    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<SimulatedMac> mac = std::make_shared<SimulatedMac>();
    std::unique_ptr<PanelViewModel> model;
};

void BM_NavigableRowsEveryPlayerInstalled(benchmark::State& state) {
    PanelWorld world;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = world.model->navigableRowIDs().size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != TargetAppRegistry::all().size() + TargetAppRegistry::webApps().size()) {
        state.SkipWithError("not every player got a row");
    }
}

BENCHMARK(BM_NavigableRowsEveryPlayerInstalled)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
