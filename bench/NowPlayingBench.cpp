// The now-playing card's costs on the main thread and the queue:
// - one poll() whose helper snapshot belongs to the target (the common case
//   while the panel is open), target: a median of at most 20 µs;
// - a search answer of 50 results parsed and matched, the last one fitting,
//   against the JSON library's own parse of the same bytes (its floor),
//   target: a ratio of at most 1.5.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "FloorRatio.h"
#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/NowPlaying.h"
#include "platform/Platform.h"

namespace tavlo {
namespace {

void BM_PollWithTheTargetsSnapshot(benchmark::State& state) {
    ScopedContext context(Runtime::Mode::virtualTime);
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    mac->workspace().launch("com.spotify.client", "Spotify");
    SimNowPlaying::Session session;
    session.ownerBundleID = "com.spotify.client";
    session.title = "Midnight City";
    session.artist = "M83";
    session.playing = true;
    session.artwork = SimImageDecoder::pngBytes(300, 300);
    mac->nowPlaying().setSession(session);

    auto nowPlaying = NowPlaying::create();
    auto spotify = TargetAppRegistry::app("spotify");
    nowPlaying->targetProvider = [spotify] { return spotify; };
    nowPlaying->startPolling();
    runtime().runUntilIdle();
    if (!nowPlaying->adapter().snapshot().get() || !nowPlaying->currentState().isTrack()) {
        state.SkipWithError("the helper's snapshot did not arrive");
        return;
    }
    for (auto _ : state) {
        nowPlaying->poll();
    }
    nowPlaying->stopPolling();
    runtime().runUntilIdle();
}
BENCHMARK(BM_PollWithTheTargetsSnapshot)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SearchAnswerOfFiftyResults(benchmark::State& state) {
    Json results = Json::array();
    for (int i = 0; i < 49; ++i) {
        results.push_back({{"wrapperType", "track"},
                           {"trackName", "Another Song " + std::to_string(i)},
                           {"artistName", "Someone Else"},
                           {"collectionName", "An Album"},
                           {"artworkUrl100",
                            "https://is1.example/image/" + std::to_string(i) + "/100x100bb.jpg"}});
    }
    results.push_back({{"trackName", "Midnight City (feat. Nobody)"},
                       {"artistName", "M83"},
                       {"artworkUrl100", "https://is1.example/image/m83/100x100bb.jpg"}});
    std::string answer = Json{{"resultCount", results.size()}, {"results", results}}.dump();
    FloorRatio ratio(state, 1.5);
    for (auto _ : state) {
        ratio.floor([&] {
            Json parsed = Json::parse(answer);
            benchmark::DoNotOptimize(parsed);
        });
        std::optional<std::string> cover;
        ratio.work([&] {
            cover = NowPlaying::lookupArtworkURL(answer, "Midnight City", "M83, Anthony");
            benchmark::DoNotOptimize(cover);
        });
        if (!cover) {
            state.SkipWithError("no result fitted");
            return;
        }
    }
    ratio.report();
}
BENCHMARK(BM_SearchAnswerOfFiftyResults)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
