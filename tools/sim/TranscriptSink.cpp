#include "TranscriptSink.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <tuple>

namespace tavlo::sim {

TranscriptSink::TranscriptSink(std::ostream& out, WallTime start, std::vector<std::string> leading)
    : out_(out), start_(start), leading_(std::move(leading)) {}

std::size_t TranscriptSink::rankOf(const std::string& source) const {
    std::string_view thread = std::string_view(source).substr(0, source.find('/'));
    auto it = std::find(leading_.begin(), leading_.end(), thread);
    return static_cast<std::size_t>(it - leading_.begin());
}

void TranscriptSink::write(const LogRecord& record) {
    double at = std::chrono::duration<double>(record.time - start_).count();
    std::string line = "[" + record.category + "] " + record.message;
    if (record.level == LogLevel::error) {
        line = "[" + record.category + "] error: " + record.message;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    if (!held_.empty() && at > held_.back().at) {
        flushLocked();
    }
    held_.push_back(Held{at, rankOf(record.source), record.source, std::move(line)});
}

void TranscriptSink::print(double at, const std::string& line) {
    std::lock_guard<std::mutex> guard(mutex_);
    flushLocked();
    printLocked(at, line);
}

void TranscriptSink::flush() {
    std::lock_guard<std::mutex> guard(mutex_);
    flushLocked();
}

void TranscriptSink::flushLocked() {
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) {
        return std::tie(a.at, a.rank, a.source) < std::tie(b.at, b.rank, b.source);
    });
    for (const auto& held : held_) {
        printLocked(held.at, held.line);
    }
    held_.clear();
}

void TranscriptSink::printLocked(double at, const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f  ", at);
    out_ << stamp << line << '\n';
    out_.flush();
}

}  // namespace tavlo::sim
