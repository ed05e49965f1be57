#include "TranscriptSink.h"

#include <cstdio>
#include <ostream>

namespace tavlo::sim {

TranscriptSink::TranscriptSink(std::ostream& out, WallTime start) : out_(out), start_(start) {}

void TranscriptSink::write(const LogRecord& record) {
    double at = std::chrono::duration<double>(record.time - start_).count();
    std::string line = "[" + record.category + "] " + record.message;
    if (record.level == LogLevel::error) {
        line = "[" + record.category + "] error: " + record.message;
    }
    print(at, line);
}

void TranscriptSink::print(double at, const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f  ", at);
    std::lock_guard<std::mutex> guard(mutex_);
    out_ << stamp << line << '\n';
    out_.flush();
}

}  // namespace tavlo::sim
