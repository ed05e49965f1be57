#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "base/LogSink.h"

namespace tavlo {

// Keeps the most recent records in memory, for tests and the simulator's
// transcript: a ring of `capacity` records, the oldest dropped first, so a
// program that runs for weeks holds a bounded log. Safe from any thread.
class MemoryLogSink final : public LogSink {
  public:
    // Enough for the longest test or scenario, small beside the program.
    static constexpr std::size_t kDefaultCapacity = 20000;

    explicit MemoryLogSink(std::size_t capacity = kDefaultCapacity);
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
    std::size_t capacity_;
    std::deque<LogRecord> records_;
};

}  // namespace tavlo
