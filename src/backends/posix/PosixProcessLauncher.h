#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProcessLauncher.h"

namespace tavlo {

class PosixChildProcess;

// Starts real child processes with posix_spawn: no shell, the executable's
// path as the first argument, standard output and error each to a pipe or to
// the null device, signal mask and dispositions reset to the defaults. Every
// descriptor the launcher opens is close-on-exec, so no child inherits
// another child's pipes.
//
// Each child gets a reaper thread and, when it has a pipe, a reader thread
// that drains both pipes as data arrives, so a child that writes far more than
// a pipe holds never blocks, whether or not anybody reads its output. These
// threads are the launcher's; it joins them as they finish and when destroyed.
// They are not the runtime's, so use this launcher on a real-time runtime: on
// virtual time nothing would hold the clock while a real child runs.
class PosixProcessLauncher final : public ProcessLauncher {
  public:
    PosixProcessLauncher();
    ~PosixProcessLauncher() override;
    PosixProcessLauncher(const PosixProcessLauncher&) = delete;
    PosixProcessLauncher& operator=(const PosixProcessLauncher&) = delete;

    std::shared_ptr<ChildProcess> launch(const LaunchRequest& request, std::string& error) override;

  private:
    // A reader or reaper thread. Its body holds the child while it runs.
    struct Worker {
        std::weak_ptr<PosixChildProcess> child;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void startWorker(std::shared_ptr<PosixChildProcess> child,
                     std::function<void(PosixChildProcess&)> body);
    // Joins the workers that have finished. `mutex_` held.
    void joinFinishedLocked();

    // Readable once the launcher shuts down: tells every reader to stop.
    int shutdownRead_ = -1;
    int shutdownWrite_ = -1;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace tavlo
