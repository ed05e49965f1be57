#pragma once

#include <optional>
#include <string>

#include "base/Clock.h"
#include "platform/ProcessLauncher.h"

namespace tavlo {

// One run of a child to its end within a limit, with what it writes to its
// pipes (which the launcher drains as it arrives, so that an output larger
// than a pipe holds never stalls the child). Every bounded wait for a child
// goes through here; the waits are the child's own, so a launcher that shuts
// down releases them.
//
// The run is over when the child has ended and every piped stream is closed,
// or at the limit, whichever comes first (on the runtime's clock). A child that
// exits while a process it started still holds one of its pipes open is over
// only at the limit, as a child that never ends is: either is terminated
// (signal 15; nothing when it has already ended), and what still arrives on
// its pipes afterwards is read and dropped, never kept.
//
// Blocks the calling thread, so never call it on the main thread.
struct CollectedRun {
    enum class Outcome { ended, launchFailed, timedOut };

    Outcome outcome = Outcome::launchFailed;
    // launchFailed: the launcher's reason.
    std::string launchError;
    // ended: how the child ended and what it wrote to each piped stream.
    ProcessExit exit;
    std::string output;
    std::string errorOutput;

    // Runs `request` (its handlers are replaced by the run's own) on `launcher`.
    static CollectedRun run(ProcessLauncher& launcher, LaunchRequest request, Duration limit);
};

}  // namespace tavlo
