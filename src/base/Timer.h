#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Clock.h"

namespace tavlo {

enum class Repeats { once, repeating };

// A timer on the main queue. Created, fired and invalidated on the main thread.
// The owner keeps the shared pointer; a timer that nobody holds stops firing.
// Its deadline is exact on the virtual clock; the tolerance is what the platform
// may add to save energy.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    // Fires `fire` after `interval`, and again every `interval` when repeating.
    static std::shared_ptr<Timer> scheduled(Duration interval, Duration tolerance, Repeats repeats,
                                            std::function<void()> fire);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good. Safe to call more than once, and from `fire`.
    void invalidate();
    bool isValid() const { return valid_; }
    Duration interval() const { return interval_; }
    Duration tolerance() const { return tolerance_; }
    bool repeats() const { return repeats_ == Repeats::repeating; }
    // When the timer fires next, while it is valid.
    TimePoint fireDate() const { return fireDate_; }

    // Called on the main thread with every timer of the installed context
    // just before it fires; none removes it. For tests that watch what runs
    // while the application idles.
    static void setFiringObserver(std::function<void(const Timer&)> observer);

    struct Key {};
    Timer(Key, Duration interval, Duration tolerance, Repeats repeats, std::function<void()> fire);

  private:
    void arm(TimePoint when);
    void fired();

    Duration interval_;
    Duration tolerance_;
    Repeats repeats_;
    std::function<void()> fire_;
    bool valid_ = true;
    TimePoint fireDate_{};
    std::uint64_t scheduledID_ = 0;
};

}  // namespace tavlo
