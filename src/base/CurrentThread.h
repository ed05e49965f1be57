#pragma once

#include <functional>
#include <string>

#include "base/QualityOfService.h"

namespace tavlo {

// The calling thread as the operating system sees it. Each system has its own
// source under base/os/, since their calls differ.

// Names the calling thread for debuggers and crash reports. The system keeps
// a limited number of characters (15 on Linux, 63 on macOS); a longer name
// keeps its end, where queue labels differ.
void setCurrentThreadName(const std::string& name);

// Gives the calling thread the scheduler's class for `qos` (macOS); nothing
// where threads have no such class (Linux).
void setCurrentThreadQualityOfService(QualityOfService qos);

// Runs `task`, one piece of a thread's work, then frees what the system's
// libraries set aside during it for freeing later: on macOS the task runs in
// an autorelease pool drained when it returns, which nothing else would
// drain on this runtime's threads (their loops are the runtime's, not the
// system's). Elsewhere it only runs the task.
void runInReleasePool(const std::function<void()>& task);

}  // namespace tavlo
