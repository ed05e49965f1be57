#pragma once

#include "base/LogRecord.h"

namespace tavlo {

// Where log records go. write() may be called from any thread at once.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

}  // namespace tavlo
