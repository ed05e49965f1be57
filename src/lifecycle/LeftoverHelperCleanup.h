#pragma once

#include <string>
#include <string_view>

#include "base/Clock.h"
#include "platform/ProcessLauncher.h"

namespace tavlo {

// Ends now-playing helper processes that an earlier run of the application
// left behind, by their command line. The pattern matches the helper
// script's path literally, as one whole word of a command line, and no other
// process: pkill reads its pattern as an extended regular expression, so
// every character with a meaning there is escaped.
class LeftoverHelperCleanup {
  public:
    static constexpr std::string_view kPkill = "/usr/bin/pkill";
    // A pkill still running by then is terminated and not waited for.
    static constexpr Duration kPkillLimit = std::chrono::seconds(5);

    LeftoverHelperCleanup() = delete;

    // `text` with every extended-regular-expression special character
    // escaped, so that the expression matches exactly `text`.
    static std::string literalPattern(std::string_view text);
    // The pattern for processes whose command line holds `scriptPath` as a
    // whole argument.
    static std::string pattern(std::string_view scriptPath);
    // pkill -f with that pattern, both outputs to the null device.
    static LaunchRequest request(std::string_view scriptPath);
    // Runs the request with `launcher` and waits for pkill to end, at most
    // kPkillLimit; a failed launch is ignored. Blocks: off the main thread.
    static void run(ProcessLauncher& launcher, std::string_view scriptPath);
};

}  // namespace tavlo
