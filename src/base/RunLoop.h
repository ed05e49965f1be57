#pragma once

#include <deque>
#include <memory>

#include "base/Runtime.h"

namespace tavlo {

// The run loop of a dedicated thread (the key tap's): run() processes the blocks
// performed on it until stop(). perform(), wakeUp() and stop() are safe from any
// thread; run() belongs to the loop's own thread.
class RunLoop {
  public:
    // The calling thread's run loop, made on first use.
    static std::shared_ptr<RunLoop> current();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs performed blocks until stop(); returns then. A stop() that came
    // before run() makes run() return at once.
    void run();
    void stop();
    // Queues `block` to run inside run(), after the blocks queued before it.
    void perform(Task block);
    // Makes a waiting loop look at its queue again.
    void wakeUp();
    bool isRunning() const;

    struct Key {};
    explicit RunLoop(Key);

  private:
    Runtime& runtime_;
    std::deque<Task> blocks_;
    Runtime::Waiter* waiter_ = nullptr;
    bool stopRequested_ = false;
    bool running_ = false;
};

}  // namespace tavlo
