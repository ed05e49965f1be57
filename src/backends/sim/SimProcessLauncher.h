#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ProcessLauncher.h"

namespace tavlo {

class ConcurrentQueue;
class SimProcess;

// The simulated Mac's programs, by executable path. Launching one runs the
// program on a thread of the launcher's own, so it may block, sleep on the
// runtime's clock and wait for its end; see SimProcess for how it ends. An
// executable with no program fails to launch, as a missing file does.
//
// Every launch is logged as "ran <executable> <arguments...>" (category "sim")
// and recorded. Safe from any thread. Destroying the launcher kills the
// processes still running (signal 9) without calling their handlers, then
// waits for their programs to return: a program waits only through its
// process (sleep, waitUntilEnded), or the launcher's end waits for it.
class SimProcessLauncher final : public ProcessLauncher {
  public:
    using Program = std::function<void(const std::shared_ptr<SimProcess>& process)>;
    struct LaunchRecord {
        std::string executable;
        std::vector<std::string> arguments;
        bool operator==(const LaunchRecord&) const = default;
    };

    SimProcessLauncher();
    ~SimProcessLauncher() override;
    SimProcessLauncher(const SimProcessLauncher&) = delete;
    SimProcessLauncher& operator=(const SimProcessLauncher&) = delete;

    // Installs (or replaces) the program at `executable`; later launches run it.
    void registerProgram(const std::string& executable, Program program);
    void unregisterProgram(const std::string& executable);

    // Every successful launch so far, in order; optionally of one executable.
    std::vector<LaunchRecord> launches(const std::string& executable = {}) const;
    // The processes that have not ended yet, in launch order.
    std::vector<std::shared_ptr<SimProcess>> runningProcesses() const;

    std::shared_ptr<ChildProcess> launch(const LaunchRequest& request, std::string& error) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Program> programs_;
    std::vector<LaunchRecord> launches_;
    std::vector<std::shared_ptr<SimProcess>> processes_;  // pruned as they end
    std::int32_t nextPid_ = 9001;
    std::unique_ptr<ConcurrentQueue> queue_;
};

}  // namespace tavlo
