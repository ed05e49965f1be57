#pragma once

#include <string>
#include <vector>

namespace tavlo {

// What the desktop program was asked for on its command line: `--world FILE`
// runs it against a simulated Mac set up from a scenario's world,
// `--simulated` against the built-in tour's, `--help` (or `-h`) asks for the
// usage, and Qt's own display options (`-platform NAME`, `-display NAME`)
// pass through to Qt. Anything else is an error.
struct DesktopArguments {
    enum class Action { run, showUsage, fail };

    Action action = Action::run;
    // Against a simulated Mac rather than the real desktop.
    bool simulated = false;
    // The scenario whose world the Mac starts from; empty for the built-in one.
    std::string worldPath;
    // Why the line was refused, when the action is `fail`.
    std::string error;

    // `arguments` without the program's name.
    static DesktopArguments parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

}  // namespace tavlo
