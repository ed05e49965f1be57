#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/QualityOfService.h"

namespace tavlo {

using Task = std::function<void()>;

// Raised on the main thread when it waits for something that can never happen:
// every thread is idle or blocked without a deadline and no timer is pending.
class DeadlockError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The scheduler under every queue, timer, semaphore and run loop.
//
// In real time it is a thin layer over threads, condition variables and the
// steady clock. In virtual time the clock moves only when no registered thread
// is runnable, and then jumps to the earliest deadline, so a test can let 30 s
// pass at once while real threads keep running the queues:
// - a registered thread counts as runnable unless it waits inside the runtime;
// - a post, a signal or a due deadline marks the waiter runnable before the
//   poster can go idle, so no handover is lost between two threads;
// - the main thread is the thread that made the runtime; work posted to the
//   main queue runs only when the main thread pumps it (advance, runUntilIdle,
//   runMainLoop), and waits while the main thread blocks elsewhere.
// Threads the runtime did not start may use its primitives but are not counted.
//
// Queues, semaphores and run loops keep their state under the runtime's one
// mutex; they are the only users of the waiting interface below.
class Runtime {
  public:
    enum class Mode { real, virtualTime };

    // The calling thread becomes the runtime's main thread.
    explicit Runtime(Mode mode);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Mode mode() const { return mode_; }
    bool isVirtual() const { return mode_ == Mode::virtualTime; }
    const Clock& clock() const { return *clock_; }
    TimePoint now() const { return clock_->now(); }
    bool isMainThread() const;

    // Main queue: runs `task` on the main thread, in order of posting.
    void postMain(Task task);

    // Runs `action` on whichever thread notices the deadline; it must be quick
    // and must not block (post a task, that is). Returns an id for cancel().
    std::uint64_t schedule(TimePoint when, Task action);
    void cancel(std::uint64_t id);

    // Main thread only. Runs main-queue work and lets time pass until `d` has
    // elapsed, then until everything is idle at that instant.
    void advance(Duration d);
    // Main thread only. Runs main-queue work until nothing is runnable, without
    // moving the clock (in real time: until the main queue is empty).
    void runUntilIdle();
    // Main thread only. Pumps the main queue until `done()` holds or `limit`
    // passes; returns whether it holds. Checked after every main-queue task.
    bool runUntil(const std::function<bool()>& done, Duration limit);
    // Main thread only: the application's loop, until quitMainLoop().
    void runMainLoop();
    void quitMainLoop();
    // For a platform loop that owns the main thread instead of runMainLoop():
    // `observer` runs after every postMain(), on the posting thread and without
    // the runtime's lock, so the loop can come back and pump the main queue
    // (runUntilIdle()) on the main thread. Set it before other threads post.
    void setMainQueueObserver(Task observer);

    // Threads the runtime owns and counts. The thread runs `body` and ends.
    std::thread spawn(std::string name, QualityOfService qos, Task body);

    // A spawned thread that nobody joins: the runtime joins it when it is destroyed,
    // by which time its owner must have let it end.
    void adopt(std::thread thread);

    // The current thread's name as given to spawn() ("main" for the main thread).
    static std::string currentThreadName();

    // The key that orders the calling code's log lines among the lines of one
    // instant: the thread's name, or inside a task handed to a pool, the key the
    // task was given. Keys are the same from run to run wherever the order of
    // the code that hands them out is.
    static std::string currentSource();
    // A key for one task the calling code hands to a pool: the caller's own key
    // and how many it has handed out before.
    static std::string nextTaskSource();
    // Within its lifetime, the calling thread's code runs under `source`.
    class SourceScope {
      public:
        explicit SourceScope(std::string source);
        ~SourceScope();
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

      private:
        std::string source_;
        std::uint64_t handedOut_;
    };

    // ---- The waiting interface of the primitives ----------------------------
    struct Waiter;
    std::unique_lock<std::mutex> lock() const { return std::unique_lock<std::mutex>(mutex_); }
    // The calling thread's waiter record (made on first use for foreign threads).
    Waiter& self();
    // Blocks until `ready()` holds (checked under the lock) or `deadline` passes.
    // Returns ready(). Callers make waiters runnable with wake(). On the main
    // thread, throws DeadlockError when nothing could ever make it runnable.
    bool wait(std::unique_lock<std::mutex>& lock, Waiter& waiter,
              const std::function<bool()>& ready, std::optional<TimePoint> deadline);
    // Lock held. Makes a waiting waiter runnable; harmless for one that is not.
    void wake(Waiter& waiter);

    struct Waiter {
        std::string name;
        std::condition_variable cv;
        bool counted = false;  // a thread the runtime started, or the main thread
        bool blocked = false;
        bool woken = false;
        bool pumpsMain = false;  // the main thread, waiting for main-queue work
        bool wantsIdle = false;  // wake when nothing is runnable
        bool sawIdle = false;
        bool deadlocked = false;
        std::optional<TimePoint> deadline;
    };

  private:
    struct Timed {
        TimePoint when;
        std::uint64_t id;
        bool operator<(const Timed& o) const { return when != o.when ? when < o.when : id < o.id; }
    };
    enum class Pump { untilDeadline, untilIdle, untilQuit };

    // Lock held. Virtual time: while nothing is runnable, move time.
    void settle(std::unique_lock<std::mutex>& lock);
    // Lock held. Runs due timed actions unlocked (holding a runnable token).
    bool fireDue(std::unique_lock<std::mutex>& lock, TimePoint now);
    void pumpMain(Pump pump, std::optional<TimePoint> deadline,
                  const std::function<bool()>* done = nullptr);
    void timerThreadBody();
    std::string describeBlockedLocked() const;

    const Mode mode_;
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    mutable std::mutex mutex_;

    std::thread::id mainThread_;
    Waiter* mainWaiter_ = nullptr;
    std::deque<Task> mainTasks_;
    std::shared_ptr<const Task> mainQueueObserver_;
    bool quit_ = false;

    int runnable_ = 0;
    std::set<Waiter*> waiters_;  // every waiter currently blocked
    std::set<Timed> timed_;
    std::map<std::uint64_t, std::pair<TimePoint, Task>> actions_;
    std::uint64_t nextID_ = 1;

    std::vector<std::unique_ptr<Waiter>> ownedWaiters_;
    std::vector<std::thread> adopted_;
    std::thread timerThread_;
    std::condition_variable timerCv_;
    bool stopping_ = false;
};

}  // namespace tavlo
