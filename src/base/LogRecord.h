#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Clock.h"

namespace tavlo {

enum class LogLevel { debug, info, error };

const char* toString(LogLevel level);

// Where a value marked private sits in a rendered message: the unified log
// keeps such values out of logs shown to others.
struct LogPrivateSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const LogPrivateSpan&) const = default;
};

// One rendered log line.
struct LogRecord {
    WallTime time;
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::info;
    std::string message;
    // The message's private values, in order: text formatted with %s or any
    // value with %{private}; whole numbers and %{public} values are public.
    std::vector<LogPrivateSpan> privateSpans;
    std::string thread;
    // Orders the lines of one instant (Runtime::currentSource()).
    std::string source;
};

}  // namespace tavlo
