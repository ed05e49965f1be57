#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"

namespace tavlo {

enum class StandardStream { output, error };
// Where a child's standard output or error goes.
enum class OutputMode { pipe, nullDevice };
enum class TerminationReason { exit, uncaughtSignal };

struct ProcessExit {
    TerminationReason reason = TerminationReason::exit;
    int status = 0;  // the exit status, or the signal number
    bool operator==(const ProcessExit&) const = default;
};

// A chunk of a child's output; an empty chunk marks the end of the stream.
using OutputHandler = std::function<void(std::string_view chunk)>;
using TerminationHandler = std::function<void(const ProcessExit&)>;

// What to run. Standard input, the environment and the working directory are
// inherited; the arguments go to the executable as they are, through no shell.
struct LaunchRequest {
    std::string executable;  // an absolute path
    std::vector<std::string> arguments;
    OutputMode standardOutput = OutputMode::pipe;
    OutputMode standardError = OutputMode::nullDevice;
    // When set, the stream is delivered as it arrives (on a platform thread)
    // instead of being kept for readToEnd(). Given here, a handler sees every
    // byte, from the first to the end-of-file chunk.
    OutputHandler onOutput;
    OutputHandler onErrorOutput;
    // Runs once, on a platform thread, when the child has ended.
    TerminationHandler onTermination;
};

// A launched child. Safe to use from any thread.
//
// Handlers run one at a time for one child. A handler may replace or remove
// any handler of its own child and may terminate it; it must not wait for its
// child (readToEnd, waitUntilExit) nor for a thread that may be replacing
// handlers of that child. The termination handler is not ordered with the
// output: output may still arrive after it has run.
class ChildProcess {
  public:
    virtual ~ChildProcess() = default;
    virtual std::int32_t processIdentifier() const = 0;
    // Replaces or (with nullptr) removes a handler; a removed handler is never
    // called again once this returns (it waits for a call in progress on another
    // thread). Output that arrives while no handler is set is kept for
    // readToEnd(); a termination handler set after the child ended never runs.
    virtual void setOutputHandler(StandardStream stream, OutputHandler handler) = 0;
    virtual void setTerminationHandler(TerminationHandler handler) = 0;
    // Blocks until the stream is closed and returns what was not handed to a
    // handler. Empty for a stream that goes to the null device.
    virtual std::string readToEnd(StandardStream stream) = 0;
    // The same, waiting at most `limit` on the runtime's clock; none when the
    // stream is still open at the limit (what it held stays kept).
    virtual std::optional<std::string> readToEnd(StandardStream stream, Duration limit) = 0;
    virtual bool isRunning() const = 0;
    // Sends signal 15; nothing when the child has ended.
    virtual void terminate() = 0;
    // Waits for the child to end, at most `limit` on the runtime's clock
    // (forever when none); none when it is still running at the limit.
    virtual std::optional<ProcessExit> waitUntilExit(
        std::optional<Duration> limit = std::nullopt) = 0;
    // How the child ended; none while it runs.
    virtual std::optional<ProcessExit> exitStatus() const = 0;
};

// Starts child processes. Any thread.
//
// A child outlives its handle: dropping the handle neither ends nor waits for
// the child. Destroying the launcher kills the children still running
// (signal 9) without calling their handlers, and releases every waiter.
class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Starts the child; on failure (a missing or non-executable file among
    // them) returns nullptr and puts the reason in `error`.
    virtual std::shared_ptr<ChildProcess> launch(const LaunchRequest& request,
                                                 std::string& error) = 0;
};

// The text of a failed launch: "launching <executable> failed: <reason>", the
// reason being the system's text for the error number (ENOENT: "No such file
// or directory").
std::string launchFailureDescription(const std::string& executable, int errorNumber);

}  // namespace tavlo
