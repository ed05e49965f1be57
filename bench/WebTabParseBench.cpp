#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "FloorRatio.h"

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

// The least a parse of that answer costs: the lines and their two fields cut
// apart, and the addresses lower-cased.
std::size_t splitAndLowerCase(const std::string& answer) {
    std::size_t fields = 0;
    std::string_view rest(answer);
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        std::string address(line.substr(0, tab));
        for (char& c : address) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string title(line.substr(tab + 1));
        benchmark::DoNotOptimize(address);
        benchmark::DoNotOptimize(title);
        fields += 2;
    }
    return fields;
}

void BM_ParseOneBrowsersAnswerOf51PlayerTabs(benchmark::State& state) {
    const std::string answer = answerOf51PlayerTabs();
    FloorRatio ratio(state, 2.0);
    for (auto _ : state) {
        ratio.floor([&] { benchmark::DoNotOptimize(splitAndLowerCase(answer)); });
        std::size_t found = 0;
        ratio.work([&] {
            auto matches = WebTabScanner::parse(answer, "com.google.Chrome", "Google Chrome");
            found = matches.size();
            benchmark::DoNotOptimize(matches);
        });
        if (found != 51) {
            state.SkipWithError("not every tab was a player tab");
            break;
        }
    }
    ratio.report();
}
// Target: a ratio of at most 2 to the plain split.
BENCHMARK(BM_ParseOneBrowsersAnswerOf51PlayerTabs)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tavlo
