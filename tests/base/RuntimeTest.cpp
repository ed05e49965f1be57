#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/MainQueue.h"
#include "base/RunLoop.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "base/Thread.h"
#include "base/Timer.h"

namespace tavlo {
namespace {

class VirtualTime : public ::testing::Test {
  protected:
    ScopedContext context{Runtime::Mode::virtualTime};
    Runtime& rt = context->runtime();
    TimePoint start = rt.now();
    double elapsed() const { return toSeconds(rt.now() - start); }
};

TEST_F(VirtualTime, OneShotTimerFiresOnAdvanceAndNotBefore) {
    int fired = 0;
    auto timer = Timer::scheduled(seconds(30), seconds(0), Repeats::once, [&] { ++fired; });
    rt.advance(seconds(29.9));
    EXPECT_EQ(fired, 0);
    rt.advance(seconds(0.1));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    rt.advance(seconds(60));
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(elapsed(), 90.0);
}

TEST_F(VirtualTime, RepeatingTimerKeepsItsPeriodUntilInvalidated) {
    std::vector<double> at;
    std::shared_ptr<Timer> timer;
    timer = Timer::scheduled(seconds(3), seconds(1.5), Repeats::repeating, [&] {
        at.push_back(elapsed());
        if (at.size() == 3) {
            timer->invalidate();
        }
    });
    rt.advance(seconds(20));
    EXPECT_EQ(at, (std::vector<double>{3.0, 6.0, 9.0}));
    EXPECT_EQ(timer->tolerance(), seconds(1.5));
}

TEST_F(VirtualTime, ReleasedTimerStopsFiring) {
    int fired = 0;
    auto timer = Timer::scheduled(seconds(1), seconds(0), Repeats::repeating, [&] { ++fired; });
    rt.advance(seconds(2.5));
    timer.reset();
    rt.advance(seconds(5));
    EXPECT_EQ(fired, 2);
}

TEST_F(VirtualTime, BlockedWaitWithLimitReturnsAtItsDeadline) {
    SerialQueue queue("test.wait");
    auto never = std::make_shared<Semaphore>(0);
    std::atomic<bool> acquired{true};
    std::atomic<double> returnedAt{-1};
    queue.async([&, never] {
        acquired = never->waitFor(seconds(3));
        returnedAt = elapsed();
    });
    rt.advance(seconds(10));
    EXPECT_FALSE(acquired);
    EXPECT_DOUBLE_EQ(returnedAt, 3.0);
}

TEST_F(VirtualTime, MainThreadWaitWithLimitMovesTimeByItself) {
    Semaphore never(0);
    EXPECT_FALSE(never.waitFor(seconds(1.5)));
    EXPECT_DOUBLE_EQ(elapsed(), 1.5);
}

TEST_F(VirtualTime, SignalBeforeTheLimitWins) {
    SerialQueue queue("test.signal");
    auto sem = std::make_shared<Semaphore>(0);
    queue.async([sem] {});
    DispatchQueue& q = queue;
    q.asyncAfter(seconds(1), [sem] { sem->signal(); });
    EXPECT_TRUE(sem->waitFor(seconds(3)));
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
}

TEST_F(VirtualTime, QueuesHandingWorkThroughMainSettleBeforeTimeMoves) {
    SerialQueue first("test.first");
    SerialQueue second("test.second");
    std::vector<std::string> steps;  // written on the main thread only
    std::vector<double> times;
    first.async([&] {
        MainQueue::shared().async([&] {
            steps.push_back("main after first");
            times.push_back(elapsed());
            second.async([&] {
                MainQueue::shared().async([&] {
                    steps.push_back("main after second");
                    times.push_back(elapsed());
                });
            });
        });
    });
    int timerFired = 0;
    auto timer = Timer::scheduled(seconds(5), seconds(0), Repeats::once, [&] {
        ++timerFired;
        steps.push_back("timer");
    });
    rt.runUntilIdle();
    EXPECT_EQ(steps, (std::vector<std::string>{"main after first", "main after second"}));
    EXPECT_EQ(times, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(timerFired, 0);
    rt.advance(seconds(5));
    EXPECT_EQ(steps.back(), "timer");
}

TEST_F(VirtualTime, DeadlockIsReportedNotHung) {
    Semaphore never(0);
    EXPECT_THROW(never.wait(), DeadlockError);
}

TEST_F(VirtualTime, SerialQueueRunsInOrderAndSyncWaits) {
    SerialQueue queue("test.order");
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) {
        queue.async([&order, i] { order.push_back(i); });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
}

TEST_F(VirtualTime, AsyncAfterRunsAtItsTime) {
    SerialQueue queue("test.after");
    std::atomic<double> ranAt{-1};
    queue.asyncAfter(seconds(2), [&] { ranAt = elapsed(); });
    rt.advance(seconds(1));
    EXPECT_DOUBLE_EQ(ranAt, -1);
    rt.advance(seconds(1));
    EXPECT_DOUBLE_EQ(ranAt, 2.0);
}

TEST_F(VirtualTime, ConcurrentPerformRunsIterationsInParallel) {
    // Each iteration waits until every other one has started: only parallel
    // iterations can finish, and none may take its 1 s limit.
    constexpr std::size_t n = 8;
    auto started = std::make_shared<Semaphore>(0);
    std::atomic<int> timedOut{0};
    std::vector<std::shared_ptr<Semaphore>> gates;
    for (std::size_t i = 0; i < n; ++i) {
        gates.push_back(std::make_shared<Semaphore>(0));
    }
    SerialQueue caller("test.caller");
    std::atomic<bool> done{false};
    caller.async([&] {
        concurrentPerform(n, [&](std::size_t i) {
            for (std::size_t k = 0; k < n; ++k) {
                if (k != i) {
                    gates[k]->signal();
                }
            }
            for (std::size_t k = 0; k + 1 < n; ++k) {
                if (!gates[i]->waitFor(seconds(1))) {
                    ++timedOut;
                }
            }
        });
        done = true;
    });
    rt.advance(seconds(5));
    EXPECT_TRUE(done);
    EXPECT_EQ(timedOut, 0);
}

TEST_F(VirtualTime, PoolTasksAreKeyedByWhoHandedThemOutNotByTheirThread) {
    // Log lines of one instant are ordered by these keys, so a key must not
    // depend on which of the pool's threads runs the task.
    constexpr std::size_t n = 6;
    std::vector<std::string> performed(n);
    std::string queued;
    std::string callerAfter;
    SerialQueue caller("test.caller");
    caller.async([&] {
        concurrentPerform(n, [&](std::size_t i) { performed[i] = Runtime::currentSource(); });
        auto ran = std::make_shared<Semaphore>(0);
        globalQueue(QualityOfService::utility).async([&queued, ran] {
            queued = Runtime::currentSource();
            ran->signal();
        });
        ran->wait();
        callerAfter = Runtime::currentSource();
    });
    rt.runUntilIdle();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(performed[i], "test.caller/00000" + std::to_string(i)) << i;
    }
    // The perform's own queuing takes numbers too; the next task gets the next one.
    EXPECT_EQ(queued, "test.caller/0000" + std::to_string(2 * n - 1));
    EXPECT_EQ(callerAfter, "test.caller");
    EXPECT_EQ(Runtime::currentSource(), "main");
}

TEST_F(VirtualTime, RunLoopPerformsBlocksUntilStopped) {
    auto ready = std::make_shared<Semaphore>(0);
    std::shared_ptr<RunLoop> loop;
    std::atomic<int> ran{0};
    std::atomic<bool> ended{false};
    Thread::detach("test.loop", QualityOfService::userInteractive, [&] {
        loop = RunLoop::current();
        ready->signal();
        loop->run();
        ended = true;
    });
    ready->wait();
    loop->perform([&] { ++ran; });
    loop->perform([&] { ++ran; });
    rt.runUntilIdle();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(ended);
    loop->perform([&] { RunLoop::current()->stop(); });
    rt.runUntilIdle();
    EXPECT_TRUE(ended);
}

TEST_F(VirtualTime, ThreadNamesCarryTheirLabel) {
    SerialQueue queue("app.tavlo.tavlo.commands");
    std::string name;
    queue.sync([&] { name = Runtime::currentThreadName(); });
    EXPECT_EQ(name, "app.tavlo.tavlo.commands");
}

TEST(RealTime, QueuesAndSemaphoresWorkOnTheSystemClock) {
    ScopedContext context(Runtime::Mode::real);
    SerialQueue queue("test.real");
    auto sem = std::make_shared<Semaphore>(0);
    queue.async([sem] { sem->signal(); });
    EXPECT_TRUE(sem->waitFor(seconds(10)));
    Semaphore never(0);
    EXPECT_FALSE(never.waitFor(seconds(0.01)));
}

// A platform loop that owns the main thread hears of each post from the
// posting thread, and the work runs only once the loop pumps the main queue.
TEST(RealTime, MainQueueObserverHearsOfPostsFromOtherThreads) {
    ScopedContext context(Runtime::Mode::real);
    SerialQueue queue("test.real.observer");
    auto heard = std::make_shared<Semaphore>(0);
    std::atomic<bool> heardOnPoster{false};
    runtime().setMainQueueObserver([heard, &heardOnPoster] {
        heardOnPoster = Runtime::currentThreadName() == "test.real.observer";
        heard->signal();
    });
    int ran = 0;
    queue.async([&] { MainQueue::shared().async([&] { ++ran; }); });
    ASSERT_TRUE(heard->waitFor(seconds(10)));
    EXPECT_TRUE(heardOnPoster);
    EXPECT_EQ(ran, 0);
    runtime().runUntilIdle();
    EXPECT_EQ(ran, 1);
    runtime().setMainQueueObserver(nullptr);
}

TEST(RealTime, MainLoopRunsPostedWorkUntilQuit) {
    ScopedContext context(Runtime::Mode::real);
    SerialQueue queue("test.real.main");
    int ran = 0;
    queue.async([&] {
        MainQueue::shared().async([&] {
            ++ran;
            runtime().quitMainLoop();
        });
    });
    runtime().runMainLoop();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tavlo
