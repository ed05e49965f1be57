#pragma once

#include <sys/types.h>

#include <mutex>

#include "platform/BufferedChildProcess.h"

namespace tavlo {

// A real child process. Its launcher's threads report its output and its end;
// the process identifier stays valid for signals until the child is reaped, so
// a signal never reaches a process that merely reused the number.
class PosixChildProcess final : public BufferedChildProcess {
  public:
    PosixChildProcess(pid_t pid, const LaunchRequest& request);

    void terminate() override;

    // The launcher's side.
    // Reader thread: bytes from a pipe, and its end.
    using BufferedChildProcess::deliver;
    using BufferedChildProcess::endStream;
    // Reaper thread: blocks until the child has ended, reaps it and reports
    // how it ended.
    void reap();
    // Shutdown: kills the child (signal 9) without calling its handlers.
    void kill();

  private:
    // Sends `signal` unless the child has been reaped.
    void sendSignal(int signal);

    const pid_t pid_;
    std::mutex reapMutex_;
    bool reaped_ = false;  // under reapMutex_
};

}  // namespace tavlo
