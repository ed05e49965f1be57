#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/LogRecord.h"

namespace tavlo {

// One argument of a log line: text, a whole number or a Boolean.
using LogArgument = std::variant<std::string_view, std::int64_t, bool>;

// Renders a unified-log format text: %{public}s and %s take text, %{bool}d a
// Boolean ("true" or "false"), %d and %ld whole numbers, %% a percent sign.
// A missing or mismatched argument renders as "<?>" rather than failing.
// `privateSpans`, when given, receives where the private values went (see
// LogRecord).
std::string renderLogFormat(std::string_view format, const std::vector<LogArgument>& args,
                            std::vector<LogPrivateSpan>* privateSpans = nullptr);

// A logger for one category of the application's subsystem. Cheap to copy;
// safe to use from any thread. Lines go to the installed context's sinks.
class Logger {
  public:
    explicit Logger(std::string category) : category_(std::move(category)) {}

    const std::string& category() const { return category_; }

    template <class... A>
    void debug(std::string_view format, const A&... args) const {
        emit(LogLevel::debug, format, {toArgument(args)...});
    }
    template <class... A>
    void info(std::string_view format, const A&... args) const {
        emit(LogLevel::info, format, {toArgument(args)...});
    }
    template <class... A>
    void error(std::string_view format, const A&... args) const {
        emit(LogLevel::error, format, {toArgument(args)...});
    }

  private:
    static LogArgument toArgument(bool b) { return b; }
    static LogArgument toArgument(const std::string& s) { return std::string_view(s); }
    static LogArgument toArgument(std::string_view s) { return s; }
    static LogArgument toArgument(const char* s) { return std::string_view(s); }
    template <class T>
    static std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, LogArgument>
    toArgument(T n) {
        return static_cast<std::int64_t>(n);
    }

    void emit(LogLevel level, std::string_view format, std::vector<LogArgument> args) const;

    std::string category_;
};

}  // namespace tavlo
