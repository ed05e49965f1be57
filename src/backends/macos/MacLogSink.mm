#include "backends/macos/MacLogSink.h"

#include <os/log.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

namespace {

os_log_type_t toLogType(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return OS_LOG_TYPE_DEBUG;
        case LogLevel::info:
            return OS_LOG_TYPE_INFO;
        case LogLevel::error:
            return OS_LOG_TYPE_ERROR;
    }
    return OS_LOG_TYPE_DEFAULT;
}

// A message cut into public and private pieces, public first:
// public, private, public, private, ..., public. The unified log takes only
// formats written in the source, so a message has at most kMaxPrivate private
// pieces; the remaining pieces join the last private one.
constexpr std::size_t kMaxPrivate = 4;

struct Pieces {
    std::array<std::string, kMaxPrivate + 1> publicText;
    std::array<std::string, kMaxPrivate> privateText;
    std::size_t privateCount = 0;
};

Pieces cut(const LogRecord& record) {
    Pieces pieces;
    const std::string& message = record.message;
    std::size_t at = 0;
    for (const LogPrivateSpan& span : record.privateSpans) {
        if (span.offset < at || span.offset + span.length > message.size()) {
            continue;  // not a span of this message
        }
        std::string_view before(message.data() + at, span.offset - at);
        std::string_view value(message.data() + span.offset, span.length);
        if (pieces.privateCount == kMaxPrivate) {
            pieces.privateText[kMaxPrivate - 1].append(before).append(value);
        } else {
            pieces.publicText[pieces.privateCount].append(before);
            pieces.privateText[pieces.privateCount] = std::string(value);
            ++pieces.privateCount;
        }
        at = span.offset + span.length;
    }
    pieces.publicText[pieces.privateCount].append(message.substr(at));
    return pieces;
}

void emit(os_log_t log, os_log_type_t type, const Pieces& p) {
    const auto pub = [&p](std::size_t i) { return p.publicText[i].c_str(); };
    const auto priv = [&p](std::size_t i) { return p.privateText[i].c_str(); };
    switch (p.privateCount) {
        case 0:
            os_log_with_type(log, type, "%{public}s", pub(0));
            break;
        case 1:
            os_log_with_type(log, type, "%{public}s%{private}s%{public}s", pub(0), priv(0), pub(1));
            break;
        case 2:
            os_log_with_type(log, type, "%{public}s%{private}s%{public}s%{private}s%{public}s",
                             pub(0), priv(0), pub(1), priv(1), pub(2));
            break;
        case 3:
            os_log_with_type(log, type,
                             "%{public}s%{private}s%{public}s%{private}s%{public}s%{private}s"
                             "%{public}s",
                             pub(0), priv(0), pub(1), priv(1), pub(2), priv(2), pub(3));
            break;
        default:
            os_log_with_type(log, type,
                             "%{public}s%{private}s%{public}s%{private}s%{public}s%{private}s"
                             "%{public}s%{private}s%{public}s",
                             pub(0), priv(0), pub(1), priv(1), pub(2), priv(2), pub(3), priv(3),
                             pub(4));
            break;
    }
}

}  // namespace

struct MacLogSink::Logs {
    std::mutex mutex;
    // Log objects live for the process; the system keeps them alive too.
    std::map<std::pair<std::string, std::string>, os_log_t> bySubsystemAndCategory;

    os_log_t logFor(const std::string& subsystem, const std::string& category) {
        std::lock_guard<std::mutex> guard(mutex);
        auto key = std::make_pair(subsystem, category);
        auto found = bySubsystemAndCategory.find(key);
        if (found != bySubsystemAndCategory.end()) {
            return found->second;
        }
        os_log_t log = os_log_create(subsystem.c_str(), category.c_str());
        bySubsystemAndCategory.emplace(std::move(key), log);
        return log;
    }
};

MacLogSink::MacLogSink() : logs_(std::make_unique<Logs>()) {}

MacLogSink::~MacLogSink() = default;

void MacLogSink::write(const LogRecord& record) {
    os_log_t log = logs_->logFor(record.subsystem, record.category);
    emit(log, toLogType(record.level), cut(record));
}

}  // namespace tavlo
