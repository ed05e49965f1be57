#include "base/LogRouter.h"

#include "base/MemoryLogSink.h"

namespace tavlo {

LogRouter::LogRouter() : memory_(std::make_shared<MemoryLogSink>()) {
    sinks_.push_back(memory_);
}

void LogRouter::add(std::shared_ptr<LogSink> sink) {
    std::lock_guard<std::mutex> guard(mutex_);
    sinks_.push_back(std::move(sink));
}

void LogRouter::removeAll() {
    std::lock_guard<std::mutex> guard(mutex_);
    sinks_.clear();
    sinks_.push_back(memory_);
}

void LogRouter::write(const LogRecord& record) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        sinks = sinks_;
    }
    for (const auto& sink : sinks) {
        sink->write(record);
    }
}

void LogRouter::setMinimumLevel(LogLevel level) {
    std::lock_guard<std::mutex> guard(mutex_);
    minimum_ = level;
}

LogLevel LogRouter::minimumLevel() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return minimum_;
}

}  // namespace tavlo
