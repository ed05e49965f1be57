#pragma once

#include <optional>

#include "base/Logger.h"
#include "catalogue/TargetApp.h"
#include "platform/RunningApplication.h"

namespace tavlo {

class Workspace;

// The running instance of a native player that a command is about to go to,
// as `workspace` lists it. When it does not run, logs "<name> not running;
// ignoring key" (info) to `log` and returns none.
std::optional<RunningApplication> runningPlayerForCommand(Workspace& workspace,
                                                          const TargetApp& target,
                                                          const Logger& log);

}  // namespace tavlo
