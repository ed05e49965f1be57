#pragma once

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

}  // namespace tavlo
