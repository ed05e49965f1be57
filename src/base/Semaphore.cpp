#include "base/Semaphore.h"

#include <algorithm>

#include "base/Context.h"

namespace tavlo {

Semaphore::Semaphore(int initial) : runtime_(runtime()), count_(initial) {}

void Semaphore::signal() {
    auto lk = runtime_.lock();
    ++count_;
    for (Runtime::Waiter* w : waiters_) {
        runtime_.wake(*w);
    }
}

void Semaphore::wait() {
    waitImpl(std::nullopt);
}

bool Semaphore::waitUntil(TimePoint deadline) {
    return waitImpl(deadline);
}

bool Semaphore::waitFor(Duration limit) {
    return waitImpl(runtime_.now() + limit);
}

bool Semaphore::waitImpl(std::optional<TimePoint> deadline) {
    Runtime::Waiter& me = runtime_.self();
    auto lk = runtime_.lock();
    waiters_.push_back(&me);
    bool acquired = false;
    try {
        acquired = runtime_.wait(
            lk, me, [this] { return count_ > 0; }, deadline);
    } catch (...) {
        waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &me));
        throw;
    }
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &me));
    if (acquired) {
        --count_;
    }
    return acquired;
}

}  // namespace tavlo
