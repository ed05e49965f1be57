#include "base/MemoryLogSink.h"

namespace tavlo {

MemoryLogSink::MemoryLogSink(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

void MemoryLogSink::write(const LogRecord& record) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (records_.size() == capacity_) {
        records_.pop_front();
    }
    records_.push_back(record);
}

std::vector<LogRecord> MemoryLogSink::records() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return {records_.begin(), records_.end()};
}

std::vector<std::string> MemoryLogSink::messages(const std::string& category) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::string> out;
    for (const auto& r : records_) {
        if (category.empty() || r.category == category) {
            out.push_back(r.message);
        }
    }
    return out;
}

std::size_t MemoryLogSink::count(const std::string& message) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::size_t n = 0;
    for (const auto& r : records_) {
        n += r.message == message ? 1 : 0;
    }
    return n;
}

void MemoryLogSink::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    records_.clear();
}

}  // namespace tavlo
