#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/LogSink.h"

namespace tavlo {

// Keeps every record in memory, for tests and the simulator's transcript.
class MemoryLogSink final : public LogSink {
  public:
    void write(const LogRecord& record) override;

    std::vector<LogRecord> records() const;
    // The messages alone, optionally of one category.
    std::vector<std::string> messages(const std::string& category = {}) const;
    // How many records carry exactly `message`.
    std::size_t count(const std::string& message) const;
    bool contains(const std::string& message) const { return count(message) > 0; }
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace tavlo
