#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "platform/ProcessLauncher.h"

namespace tavlo {

class Semaphore;

// The bookkeeping every backend's child shares: the handlers, the output kept
// for readToEnd(), the end of each stream, the exit and the waits, which run on
// the runtime's clock. A backend reports what its child does through the
// protected operations, from any thread, and implements terminate().
//
// Guarantees to the users of ChildProcess:
// - handlers of one child never run at the same time, and never after their
//   removal returns;
// - no output is delivered after a stream's end-of-file chunk;
// - the termination handler runs at most once, after the exit is recorded.
class BufferedChildProcess : public ChildProcess {
  public:
    BufferedChildProcess(std::int32_t pid, const LaunchRequest& request);
    ~BufferedChildProcess() override;
    BufferedChildProcess(const BufferedChildProcess&) = delete;
    BufferedChildProcess& operator=(const BufferedChildProcess&) = delete;

    std::int32_t processIdentifier() const override { return pid_; }
    void setOutputHandler(StandardStream stream, OutputHandler handler) override;
    void setTerminationHandler(TerminationHandler handler) override;
    std::string readToEnd(StandardStream stream) override;
    std::optional<std::string> readToEnd(StandardStream stream, Duration limit) override;
    bool isRunning() const override;
    std::optional<ProcessExit> waitUntilExit(std::optional<Duration> limit) override;
    std::optional<ProcessExit> exitStatus() const override;

  protected:
    // Output from the child; dropped once the stream has ended, or when it goes
    // to the null device.
    void deliver(StandardStream stream, std::string_view chunk);
    // The stream has ended: its handler gets the end-of-file chunk, once.
    void endStream(StandardStream stream);
    // The child has ended. The first call records `exit` and runs the
    // termination handler; later calls do nothing. Returns whether this call
    // recorded it.
    bool finish(const ProcessExit& exit);
    // Removes every handler, waiting for a call in progress (shutdown).
    void dropHandlers();
    // Waits until the child has ended or `deadline` passes; returns whether it ended.
    bool waitForEnd(std::optional<TimePoint> deadline);

  private:
    struct Stream {
        OutputHandler handler;
        std::string kept;
        bool ended = false;
    };
    Stream& stream(StandardStream which) { return streams_[static_cast<int>(which)]; }
    // Blocks until `ready()` holds under `mutex_`, or `deadline` passes.
    template <class Ready>
    bool waitUntil(Ready ready, std::optional<TimePoint> deadline);
    // `mutex_` held: wakes every waiter to check its condition again.
    void wakeWaitersLocked();

    const std::int32_t pid_;
    // Held while a handler runs and while one is replaced; recursive so that a
    // handler may change handlers of its own child.
    std::recursive_mutex callMutex_;
    TerminationHandler onTermination_;  // under callMutex_
    // The rest is under mutex_, which is never held while a handler runs.
    mutable std::mutex mutex_;
    std::array<Stream, 2> streams_;  // handlers under callMutex_, the rest under mutex_
    std::optional<ProcessExit> exit_;
    std::vector<std::shared_ptr<Semaphore>> waiters_;
};

}  // namespace tavlo
