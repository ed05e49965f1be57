#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavlo::macos_suite {

// A process this suite started, known by its process identifier; ended by
// that identifier only, and reaped. Its waits run the main run loop, so the
// application goes on receiving what the process sends it (the support
// folder's child process blocks instead, and is Linux's). Main thread.
class ChildProcess {
  public:
    // Starts `path` with `arguments` (the program's name first); standard
    // output and error go to `outputFile` when one is given. None when it
    // cannot start.
    static std::optional<ChildProcess> start(const std::string& path,
                                             const std::vector<std::string>& arguments,
                                             const std::string& outputFile = {});
    // This test program's own executable.
    static std::string ownExecutable();

    pid_t pid() const { return pid_; }
    // Whether it has ended (and then its exit status), waiting up to
    // `seconds` on the main run loop.
    bool waitForExit(double seconds);
    std::optional<int> exitStatus() const { return status_; }
    // Ends it (SIGTERM, then SIGKILL) unless it has ended already.
    void end();

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    bool poll();

    pid_t pid_;
    std::optional<int> status_;
};

}  // namespace tavlo::macos_suite
