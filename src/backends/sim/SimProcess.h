#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BufferedChildProcess.h"

namespace tavlo {

// A simulated child process: what the launching code holds (a ChildProcess)
// and what the simulated program drives. Time is the runtime's, so a program
// that sleeps 3 s takes 3 s of virtual time. Safe from any thread.
//
// The process ends the first of these ways:
// - the program calls exit(status), or returns without having called it
//   (status 0); its output streams end first;
// - someone calls terminate(): the process ends soon after, on another
//   thread, by signal 15; what the program writes or exits from then on is
//   ignored, and its sleeps return at once.
// Output handlers run on the thread that writes, the termination handler on
// the thread that ends the process.
class SimProcess final : public BufferedChildProcess,
                         public std::enable_shared_from_this<SimProcess> {
  public:
    SimProcess(std::int32_t pid, const LaunchRequest& request);

    const std::string& executable() const { return executable_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    // The program's side.
    void writeOutput(std::string_view text) { write(StandardStream::output, text); }
    void writeError(std::string_view text) { write(StandardStream::error, text); }
    void write(StandardStream stream, std::string_view text);
    void exit(int status);
    // Lets `duration` pass; returns false, early, when the process was ended
    // meanwhile (the program should then return).
    bool sleep(Duration duration);
    // Blocks until the process has ended (terminated, or exited elsewhere).
    void waitUntilEnded();
    bool terminationRequested() const;

    // ChildProcess
    void terminate() override;

    // The launcher's side: ends a process that is still running by `signal`
    // without calling its handlers.
    void kill(int signal);

  private:
    // Ends the process now by `signal`.
    void endBySignal(int signal);

    const std::string executable_;
    const std::vector<std::string> arguments_;
    mutable std::mutex mutex_;
    bool terminationRequested_ = false;  // under mutex_
};

}  // namespace tavlo
