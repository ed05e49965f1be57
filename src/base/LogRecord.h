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
};

}  // namespace tavlo
