#pragma once

#include <string>

#include "base/Clock.h"

namespace tavlo {

enum class LogLevel { debug, info, error };

const char* toString(LogLevel level);

// One rendered log line.
struct LogRecord {
    WallTime time;
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::info;
    std::string message;
    std::string thread;
    // Orders the lines of one instant (Runtime::currentSource()).
    std::string source;
};

}  // namespace tavlo
