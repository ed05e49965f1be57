#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FloorRatio.h"
#include "adapter/AdapterStreamParser.h"
#include "backends/sim/SimImageDecoder.h"
#include "base/Base64.h"
#include "base/Context.h"
#include "base/Json.h"
#include "platform/Platform.h"

namespace tavlo {
namespace {

constexpr std::size_t kArtworkTextBytes = 256 * 1024;

// A 600 x 600 picture whose Base64 text is exactly kArtworkTextBytes long.
std::string artworkBytes() {
    std::string png = SimImageDecoder::pngBytes(600, 600);
    png.resize(kArtworkTextBytes / 4 * 3, '\x5A');
    return png;
}

std::string streamLine(const std::string& artworkText) {
    Json payload{{"bundleIdentifier", "com.google.Chrome"},
                 {"parentApplicationBundleIdentifier", "com.google.Chrome"},
                 {"title", "Blue Monday"},
                 {"artist", "New Order"},
                 {"album", "Power, Corruption & Lies"},
                 {"playing", true},
                 {"elapsedTime", 12.5},
                 {"duration", 448.0},
                 {"artworkMimeType", "image/png"},
                 {"artworkData", artworkText}};
    return Json{{"payload", payload}, {"diff", false}}.dump() + "\n";
}

struct BenchWorld {
    BenchWorld() { platform().imageDecoder = decoder; }
    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<SimImageDecoder> decoder = std::make_shared<SimImageDecoder>();
    std::string line = streamLine(encodeBase64(artworkBytes()));
};

// One stream line carrying new 256 KiB artwork: parse, apply, decode, build;
// against Base64-decoding the same artwork, the least such a line costs.
// Target: a ratio of at most 3.
void BM_StreamLineWith256KiBNewArtwork(benchmark::State& state) {
    BenchWorld world;
    const std::string artworkText = encodeBase64(artworkBytes());
    bool hasArtwork = false;
    FloorRatio ratio(state, 3.0);
    for (auto _ : state) {
        ratio.floor([&] {
            auto bytes = decodeBase64(artworkText);
            benchmark::DoNotOptimize(bytes);
        });
        ratio.work([&] {
            AdapterStreamParser parser;
            parser.consume(world.line, [&](std::optional<AdapterNowPlayingSnapshot> reading) {
                hasArtwork = reading && reading->artwork;
            });
            benchmark::DoNotOptimize(hasArtwork);
        });
    }
    ratio.report();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.line.size()));
    state.counters["decodesPerLine"] =
        static_cast<double>(world.decoder->decodeCount()) / static_cast<double>(state.iterations());
    if (!hasArtwork) {
        state.SkipWithError("the line gave no artwork");
    }
}
BENCHMARK(BM_StreamLineWith256KiBNewArtwork)->UseManualTime()->Unit(benchmark::kMillisecond);

// The next message carries the same artwork text: it is taken from the cache,
// so decodesPerLine stays at 0.
void BM_StreamLineWith256KiBSameArtworkAgain(benchmark::State& state) {
    BenchWorld world;
    AdapterStreamParser parser;
    parser.consume(world.line, [](auto) {});
    long primed = world.decoder->decodeCount();
    bool hasArtwork = false;
    for (auto _ : state) {
        parser.consume(world.line, [&](std::optional<AdapterNowPlayingSnapshot> reading) {
            hasArtwork = reading && reading->artwork;
        });
        benchmark::DoNotOptimize(hasArtwork);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.line.size()));
    state.counters["decodesPerLine"] = static_cast<double>(world.decoder->decodeCount() - primed) /
                                       static_cast<double>(state.iterations());
    if (!hasArtwork) {
        state.SkipWithError("the line gave no artwork");
    }
}
BENCHMARK(BM_StreamLineWith256KiBSameArtworkAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlo
