#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "base/LogRecord.h"
#include "base/LogSink.h"

namespace tavlo {

class MemoryLogSink;

// The context's log sinks. A fresh router has a memory sink and, unless
// quiet, a standard-error sink.
class LogRouter {
  public:
    LogRouter();
    void add(std::shared_ptr<LogSink> sink);
    void removeAll();
    void write(const LogRecord& record);
    // The minimum level written; debug lines are dropped unless enabled.
    void setMinimumLevel(LogLevel level);
    LogLevel minimumLevel() const;
    // The in-memory record of everything logged in this context.
    MemoryLogSink& memory() { return *memory_; }

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::shared_ptr<MemoryLogSink> memory_;
    LogLevel minimum_ = LogLevel::debug;
};

}  // namespace tavlo
