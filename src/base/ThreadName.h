#pragma once

#include <string>

namespace tavlo {

// Names the calling thread for debuggers and crash reports. The system keeps
// a limited number of characters (15 on Linux, 63 on macOS); a longer name
// keeps its end, where queue labels differ. Each operating system has its own
// source under base/os/.
void setCurrentThreadName(const std::string& name);

}  // namespace tavlo
