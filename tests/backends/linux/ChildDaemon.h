#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace tavlo {

// A program a test starts for itself (a bus, a player, a sound server), with
// its standard output on a pipe. Ended by its process id when the object
// goes. A program that cannot be started fails the test through
// ADD_FAILURE, which is how a missing tool shows.
class ChildDaemon {
  public:
    // What the pipe carries.
    enum class Output { standardOutput, bothStreams };
    // Starts `argv` with `environment` added to this process's own.
    ChildDaemon(std::vector<std::string> argv, std::map<std::string, std::string> environment = {},
                Output output = Output::standardOutput);
    ~ChildDaemon();
    ChildDaemon(const ChildDaemon&) = delete;
    ChildDaemon& operator=(const ChildDaemon&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // The next line of its output; empty when none comes before the
    // deadline or the program ends.
    std::string readLine(std::chrono::milliseconds limit);
    // Reads lines until one contains `text`; false when none does before the
    // deadline.
    bool waitForLine(const std::string& text, std::chrono::milliseconds limit);
    // Ends it (SIGTERM, then SIGKILL after `grace`) and reaps it.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

}  // namespace tavlo
