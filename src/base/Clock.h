#pragma once

#include <atomic>
#include <chrono>

namespace tavlo {

// Durations are carried as nanoseconds; the system's own figures are seconds.
using Duration = std::chrono::nanoseconds;
// A point on the monotonic clock, for deadlines and intervals.
using TimePoint = std::chrono::steady_clock::time_point;
// A calendar date and time, for timestamps the user may see.
using WallTime = std::chrono::system_clock::time_point;

// Seconds as a fractional figure (1.5) to a Duration.
constexpr Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
// A Duration as fractional seconds, for log lines and comparisons with figures.
constexpr double toSeconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

// The source of time. Every wait, delay, timer and timestamp reads it.
// Thread-safe: now() and wallNow() may be called from any thread.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual WallTime wallNow() const = 0;
};

// The machine's clocks.
class SystemClock final : public Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

// Time that moves only when told. The runtime moves it when every thread is idle
// or waiting on the clock; nothing else should call set().
class VirtualClock final : public Clock {
  public:
    // Starts at an arbitrary but fixed instant, so transcripts are repeatable.
    VirtualClock();

    TimePoint now() const override;
    WallTime wallNow() const override;

    // Moves the clock to `t`; a `t` in the past is ignored.
    void set(TimePoint t);

  private:
    TimePoint origin_;
    WallTime wallOrigin_;
    std::atomic<Duration::rep> offset_{0};
};

}  // namespace tavlo
