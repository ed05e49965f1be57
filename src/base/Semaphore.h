#pragma once

#include <deque>
#include <optional>

#include "base/Clock.h"
#include "base/Runtime.h"

namespace tavlo {

// A counting semaphore whose timed waits run on the runtime's clock, so a wait
// with a 3 s limit ends at 3 s of virtual time in tests. Safe from any thread.
// Share it (std::shared_ptr) when a signal may come after the waiter gave up.
class Semaphore {
  public:
    explicit Semaphore(int initial = 0);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void signal();
    // Waits without a limit.
    void wait();
    // Waits until `deadline`; returns false when it passed without a signal.
    bool waitUntil(TimePoint deadline);
    // Waits at most `limit`; returns false when it passed without a signal.
    bool waitFor(Duration limit);

  private:
    bool waitImpl(std::optional<TimePoint> deadline);

    Runtime& runtime_;
    int count_;
    std::deque<Runtime::Waiter*> waiters_;
};

}  // namespace tavlo
