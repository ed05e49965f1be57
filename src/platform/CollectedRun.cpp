#include "platform/CollectedRun.h"

#include <algorithm>
#include <string_view>

#include "base/Context.h"
#include "base/ThreadCheck.h"

namespace tavlo {

CollectedRun CollectedRun::run(ProcessLauncher& launcher, LaunchRequest request, Duration limit) {
    TAVLO_CHECK_OFF_MAIN_THREAD("CollectedRun::run");
    // Without handlers the child keeps its output for readToEnd(); its
    // launcher drains the pipes meanwhile. Its own waits, unlike a handler,
    // are released when the launcher shuts down.
    request.onOutput = nullptr;
    request.onErrorOutput = nullptr;
    request.onTermination = nullptr;

    CollectedRun result;
    const TimePoint deadline = now() + limit;
    auto left = [deadline] { return std::max(Duration::zero(), deadline - now()); };
    auto child = launcher.launch(request, result.launchError);
    if (!child) {
        result.outcome = Outcome::launchFailed;
        return result;
    }
    std::optional<ProcessExit> exit = child->waitUntilExit(left());
    std::optional<std::string> output;
    std::optional<std::string> errorOutput;
    if (exit) {
        output = child->readToEnd(StandardStream::output, left());
    }
    if (output) {
        errorOutput = child->readToEnd(StandardStream::error, left());
    }
    if (!errorOutput) {
        child->terminate();
        // Whatever holds the pipes open may write on: drop it as it comes.
        for (StandardStream stream : {StandardStream::output, StandardStream::error}) {
            child->setOutputHandler(stream, [](std::string_view) {});
        }
        result.outcome = Outcome::timedOut;
        return result;
    }
    result.outcome = Outcome::ended;
    result.exit = *exit;
    result.output = std::move(*output);
    result.errorOutput = std::move(*errorOutput);
    return result;
}

}  // namespace tavlo
