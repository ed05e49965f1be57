// The benchmarks, then a table of every target that is a ratio to its floor
// (see FloorRatio.h): the ratio against its target, with the absolute times
// beside it. Exits 1 when a ratio is over its target, so one run says whether
// the targets hold.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Verdict {
    double work_us = 0;
    double floor_us = 0;
    double ratio = 0;
    double target = 0;
};

// The console's report, keeping what the ratio counters say. With
// repetitions the median stands for the benchmark; a single run stands for
// itself.
class VerdictReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto ratio = run.counters.find("ratio");
            auto target = run.counters.find("ratio_target");
            if (ratio == run.counters.end() || target == run.counters.end() || run.error_occurred) {
                continue;
            }
            bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") {
                continue;
            }
            std::string name = run.run_name.str();
            if (!aggregate && medians_.count(name) > 0) {
                continue;
            }
            if (aggregate) {
                medians_[name] = true;
            }
            verdicts_[name] = {value(run, "work_us"), value(run, "floor_us"), ratio->second.value,
                               target->second.value};
        }
    }

    // Prints the table; whether every ratio is within its target.
    bool summarise() const {
        if (verdicts_.empty()) {
            return true;
        }
        std::printf("\n%-52s %12s %12s %7s %7s  %s\n", "target as a ratio to its floor",
                    "work (us)", "floor (us)", "ratio", "target", "verdict");
        bool held = true;
        for (const auto& [name, v] : verdicts_) {
            bool ok = v.ratio <= v.target;
            held = held && ok;
            std::printf("%-52s %12.2f %12.2f %7.2f %7.2f  %s\n", name.c_str(), v.work_us,
                        v.floor_us, v.ratio, v.target, ok ? "holds" : "OVER");
        }
        return held;
    }

  private:
    static double value(const Run& run, const char* counter) {
        auto it = run.counters.find(counter);
        return it == run.counters.end() ? 0.0 : it->second.value;
    }

    std::map<std::string, Verdict> verdicts_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.summarise() ? 0 : 1;
}
