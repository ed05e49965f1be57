#include <benchmark/benchmark.h>

#include <string>

#include "web/WebTabScanner.h"

namespace tavlo {
namespace {

// One browser's answer at the scanner's limit: 51 player tabs of both web
// players, as the tab-list script prints them.
std::string answerOf51PlayerTabs() {
    std::string out;
    for (int i = 0; i < 51; ++i) {
        std::string n = std::to_string(i);
        if (i % 3 == 0) {
            out += "https://soundcloud.com/artist-" + n + "/track-" + n + "\tTrack " + n +
                   " by Artist " + n + "\n";
        } else if (i % 3 == 1) {
            out += "https://www.youtube.com/watch?v=dQw4w9WgXc" + n + "&list=PL" + n +
                   "\tVideo number " + n + " - YouTube\n";
        } else {
            out += "https://music.youtube.com/watch?v=" + n + "\tSong " + n + " - YouTube Music\n";
        }
    }
    return out + "\n";
}

void BM_ParseOneBrowsersAnswerOf51PlayerTabs(benchmark::State& state) {
    const std::string answer = answerOf51PlayerTabs();
    for (auto _ : state) {
        auto matches = WebTabScanner::parse(answer, "com.google.Chrome", "Google Chrome");
        benchmark::DoNotOptimize(matches);
        if (matches.size() != 51) {
            state.SkipWithError("not every tab was a player tab");
            break;
        }
    }
}
// Target: a median of at most 50 microseconds.
BENCHMARK(BM_ParseOneBrowsersAnswerOf51PlayerTabs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
