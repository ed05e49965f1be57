#pragma once

#include <atomic>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/Clock.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/Runtime.h"
#include "base/SerialQueue.h"

namespace tavlo {

// Runs `work` on a queue of its own while the main thread pumps, as scans and
// commands run in the application (their consent answers and other
// callbacks arrive through the main queue), and returns its result. Virtual
// time moves only as far as the work makes it.
template <class Work>
auto runOffMain(Runtime& runtime, Work work) -> decltype(work()) {
    using Result = decltype(work());
    SerialQueue queue(queueLabel(".test-worker"));
    std::atomic<bool> done{false};
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    queue.async([&] {
        if constexpr (std::is_void_v<Result>) {
            work();
        } else {
            result = work();
        }
        done = true;
        // Wakes the pump, which checks `done` after each main-queue task.
        MainQueue::shared().async([] {});
    });
    runtime.runUntil([&] { return done.load(); }, std::chrono::hours(1));
    if constexpr (!std::is_void_v<Result>) {
        return std::move(*result);
    }
}

}  // namespace tavlo
