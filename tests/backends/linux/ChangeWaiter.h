#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "base/Signal.h"

namespace tavlo {

// Waits, with a deadline, for a condition that a signal's emissions may
// make true; re-checks it after every emission and never sleeps.
class ChangeWaiter {
  public:
    explicit ChangeWaiter(Signal<>& signal)
        : connection_(signal.connect([this] {
              std::lock_guard<std::mutex> guard(mutex_);
              ++emissions_;
              changed_.notify_all();
          })) {}

    // Whether `condition` held before `limit` passed.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            const auto seen = emissions_;
            lock.unlock();
            if (condition()) {
                return true;
            }
            lock.lock();
            if (!changed_.wait_until(lock, deadline, [&] { return emissions_ != seen; })) {
                lock.unlock();
                return condition();
            }
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t emissions_ = 0;
    Connection connection_;
};

}  // namespace tavlo
