#include "base/StderrLogSink.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tavlo {

void StderrLogSink::write(const LogRecord& record) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(record.time);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(record.time.time_since_epoch())
            .count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
    std::lock_guard<std::mutex> guard(mutex_);
    std::fprintf(stderr, "%s.%03d %s[%s] %s: %s\n", stamp, static_cast<int>(millis),
                 record.subsystem.c_str(), record.category.c_str(), toString(record.level),
                 record.message.c_str());
}

}  // namespace tavlo
