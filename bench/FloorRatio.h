#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "Percentile.h"

namespace tavlo {

// A performance target as a ratio: the work against its floor (the least that
// work could cost on the same bytes, such as the JSON library's own parse of
// the same answer), both timed in the same benchmark, one right after the
// other on every iteration, so a busy machine slows both alike.
//
// The benchmark's time is the work's (run it with UseManualTime()); the
// counters give the floor's time, the ratio of the two and the target. The
// verdict table of `make bench` (BenchMain.cpp) reads those counters. A
// ratio of a mean compares the sums; of a percentile, the two percentiles.
class FloorRatio {
  public:
    enum class Statistic { mean, p99 };

    FloorRatio(benchmark::State& state, double target, Statistic statistic = Statistic::mean)
        : state_(state), target_(target), statistic_(statistic) {}
    FloorRatio(const FloorRatio&) = delete;
    FloorRatio& operator=(const FloorRatio&) = delete;

    // Times one run of the floor.
    template <class Floor>
    void floor(Floor&& run) {
        floors_.push_back(timed(std::forward<Floor>(run)));
    }
    // Times one run of the work; it is the iteration's time.
    template <class Work>
    void work(Work&& run) {
        double seconds = timed(std::forward<Work>(run));
        works_.push_back(seconds);
        state_.SetIterationTime(seconds);
    }
    // Where the work's time was taken elsewhere (on another thread, say).
    void workTook(double seconds) {
        works_.push_back(seconds);
        state_.SetIterationTime(seconds);
    }
    void floorTook(double seconds) { floors_.push_back(seconds); }

    // The counters: "floor_us", "work_us", "ratio" and "ratio_target".
    void report() {
        if (works_.empty() || floors_.empty()) {
            return;
        }
        double work = statistic(works_);
        double floor = statistic(floors_);
        state_.counters["work_us"] = work * 1e6;
        state_.counters["floor_us"] = floor * 1e6;
        state_.counters["ratio"] = floor > 0 ? work / floor : 0;
        state_.counters["ratio_target"] = target_;
    }

  private:
    template <class Run>
    static double timed(Run&& run) {
        auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double statistic(std::vector<double> samples) const {
        if (statistic_ == Statistic::mean) {
            double sum = 0;
            for (double s : samples) {
                sum += s;
            }
            return sum / static_cast<double>(samples.size());
        }
        std::sort(samples.begin(), samples.end());
        return percentile(samples, 0.99);
    }

    benchmark::State& state_;
    double target_;
    Statistic statistic_;
    std::vector<double> works_;
    std::vector<double> floors_;
};

}  // namespace tavlo
