#pragma once

#include <iosfwd>
#include <mutex>

#include "base/LogSink.h"

namespace tavlo::sim {

// Prints each log line as it arrives: the virtual time since the start, the
// category and the message.
class TranscriptSink final : public LogSink {
  public:
    TranscriptSink(std::ostream& out, WallTime start);
    void write(const LogRecord& record) override;
    void print(double at, const std::string& line);

  private:
    std::ostream& out_;
    WallTime start_;
    std::mutex mutex_;
};

}  // namespace tavlo::sim
