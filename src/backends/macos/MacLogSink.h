#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/LogSink.h"

namespace tavlo {

// Writes log records to the unified log (os_log): one log object per subsystem
// and category, the record's level as the log type (debug, info, error), and
// the message's private values (LogRecord::privateSpans) as private arguments,
// so the system redacts them where it redacts private data; everything else is
// public. Any thread.
class MacLogSink final : public LogSink {
  public:
    MacLogSink();
    ~MacLogSink() override;
    MacLogSink(const MacLogSink&) = delete;
    MacLogSink& operator=(const MacLogSink&) = delete;

    void write(const LogRecord& record) override;

  private:
    struct Logs;
    std::unique_ptr<Logs> logs_;
};

}  // namespace tavlo
