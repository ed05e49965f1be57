#pragma once

#include <mutex>

#include "base/LogSink.h"

namespace tavlo {

// Writes "time subsystem[category] level: message" lines to standard error.
class StderrLogSink final : public LogSink {
  public:
    void write(const LogRecord& record) override;

  private:
    std::mutex mutex_;
};

}  // namespace tavlo
