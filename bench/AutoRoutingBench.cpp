// The cost of a key press in automatic mode once a decision has been taken:
// autoController() within the reuse window, as every press of a burst after
// the first pays it. Target: a median of at most 2 µs.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "app/AppCoordinator.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "control/MusicAppController.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "support/AutoRoutingProbe.h"

namespace tavlo {
namespace {

const std::string kChrome = "com.google.Chrome";

enum class Decided { nativePlayer, webPlayer };

// Takes the first decision on the coordinator's command queue, as a key press
// would, and waits for it on virtual time.
std::shared_ptr<MusicAppController> decideOnce(AppCoordinator& coordinator) {
    std::shared_ptr<MusicAppController> decided;
    std::atomic<bool> done{false};
    coordinator.commandQueue().async([&] {
        decided = AutoRoutingProbe::autoController(coordinator);
        MainQueue::shared().async([&] { done = true; });
    });
    runtime().runUntil([&] { return done.load(); }, seconds(30));
    return decided;
}

void BM_AutoControllerReusedDecision(benchmark::State& state) {
    // Virtual time stands still while the timed calls run, so the decision
    // stays fresh for the whole run.
    ScopedContext context(Runtime::Mode::virtualTime);
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));
    if (static_cast<Decided>(state.range(0)) == Decided::nativePlayer) {
        mac->workspace().install("com.spotify.client", "Spotify");
        mac->workspace().launch("com.spotify.client", "Spotify");
    } else {
        mac->browsers().addBrowser(kChrome, "Google Chrome");
        mac->workspace().launch(kChrome, "Google Chrome");
        mac->consent().setAnswer(kChrome, SimAppleEventConsent::kGranted);
        mac->browsers().openTab(kChrome, {"https://www.youtube.com/watch?v=b1", "Blue Monday"});
        SimNowPlaying::Session session;
        session.ownerBundleID = kChrome;
        session.title = "Blue Monday";
        session.playing = true;
        mac->nowPlaying().setSession(session);
    }

    auto coordinator = AppCoordinator::make(platform());
    if (!decideOnce(*coordinator)) {
        state.SkipWithError("the first resolution found no target");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(AutoRoutingProbe::autoController(*coordinator));
    }
}
BENCHMARK(BM_AutoControllerReusedDecision)
    ->ArgName("web")
    ->Arg(static_cast<int>(Decided::nativePlayer))
    ->Arg(static_cast<int>(Decided::webPlayer))
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
