#include "base/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "base/Context.h"
#include "base/Semaphore.h"

namespace tavlo {
namespace {

// A worker woken for a task that another worker took first must still be
// woken to stop, or destroying the queue never returns. The race needs many
// rounds to show; each round ends with the queue's destruction.
TEST(ConcurrentQueueTest, DestroyingTheQueueEndsEveryWorkerAfterContendedWakeUps) {
    for (Runtime::Mode mode : {Runtime::Mode::virtualTime, Runtime::Mode::real}) {
        ScopedContext context(mode);
        for (int round = 0; round < 200; ++round) {
            auto queue =
                std::make_unique<ConcurrentQueue>("test.concurrent", QualityOfService::utility);
            auto done = std::make_shared<Semaphore>(0);
            std::atomic<int> ran{0};
            for (int i = 0; i < 8; ++i) {
                queue->async([&ran, done] {
                    ++ran;
                    done->signal();
                });
                if (i % 2 == 1) {
                    done->wait();
                    done->wait();
                }
            }
            queue.reset();
            EXPECT_EQ(ran, 8);
        }
    }
}

}  // namespace
}  // namespace tavlo
