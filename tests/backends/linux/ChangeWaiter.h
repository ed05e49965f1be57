#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "base/Signal.h"

namespace tavlo {

// Waits, with a deadline, for a condition that a signal's emissions may
// make true; re-checks it after every emission and never sleeps. The signal
// may be emitted on another thread: an emission already under way when the
// waiter goes still finds the count it holds.
class ChangeWaiter {
  public:
    explicit ChangeWaiter(Signal<>& signal)
        : state_(std::make_shared<State>()), connection_(signal.connect([state = state_] {
              std::lock_guard<std::mutex> guard(state->mutex);
              ++state->emissions;
              state->changed.notify_all();
          })) {}

    // Whether `condition` held before `limit` passed.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        State& state = *state_;
        std::unique_lock<std::mutex> lock(state.mutex);
        while (true) {
            const auto seen = state.emissions;
            lock.unlock();
            if (condition()) {
                return true;
            }
            lock.lock();
            if (!state.changed.wait_until(lock, deadline,
                                          [&] { return state.emissions != seen; })) {
                lock.unlock();
                return condition();
            }
        }
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::uint64_t emissions = 0;
    };
    std::shared_ptr<State> state_;
    Connection connection_;
};

}  // namespace tavlo
