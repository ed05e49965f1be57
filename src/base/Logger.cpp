#include "base/Logger.h"

#include "base/Context.h"
#include "base/Identity.h"
#include "base/LogRouter.h"

namespace tavlo {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::error:
            return "error";
    }
    return "info";
}

std::string renderLogFormat(std::string_view format, const std::vector<LogArgument>& args,
                            std::vector<LogPrivateSpan>* privateSpans) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    auto take = [&]() -> const LogArgument* {
        return next < args.size() ? &args[next++] : nullptr;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out.push_back(c);
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out.push_back('%');
            i = j;
            continue;
        }
        std::string_view annotation;
        if (format[j] == '{') {
            std::size_t close = format.find('}', j);
            if (close == std::string_view::npos) {
                out.push_back(c);
                continue;
            }
            annotation = format.substr(j + 1, close - j - 1);
            j = close + 1;
        }
        while (j < format.size() && format[j] == 'l') {
            ++j;
        }
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        char conversion = format[j];
        const LogArgument* arg = take();
        const std::size_t start = out.size();
        if (arg == nullptr) {
            out.append("<?>");
        } else if (conversion == 's') {
            if (const auto* s = std::get_if<std::string_view>(arg)) {
                out.append(*s);
            } else {
                out.append("<?>");
            }
        } else if (conversion == 'd' || conversion == 'u' || conversion == 'i') {
            if (const auto* b = std::get_if<bool>(arg)) {
                if (annotation == "bool") {
                    out.append(*b ? "true" : "false");
                } else {
                    out.append(*b ? "1" : "0");
                }
            } else if (const auto* n = std::get_if<std::int64_t>(arg)) {
                if (annotation == "bool") {
                    out.append(*n != 0 ? "true" : "false");
                } else {
                    out.append(std::to_string(*n));
                }
            } else {
                out.append("<?>");
            }
        } else {
            out.append("<?>");
        }
        bool isPrivate = annotation == "private" || (conversion == 's' && annotation != "public");
        if (privateSpans != nullptr && isPrivate && out.size() > start) {
            privateSpans->push_back(LogPrivateSpan{start, out.size() - start});
        }
        i = j;
    }
    return out;
}

void Logger::emit(LogLevel level, std::string_view format, std::vector<LogArgument> args) const {
    if (!Context::hasCurrent()) {
        return;
    }
    Context& context = Context::current();
    LogRouter& router = context.log();
    if (static_cast<int>(level) < static_cast<int>(router.minimumLevel())) {
        return;
    }
    LogRecord record;
    record.time = context.runtime().clock().wallNow();
    record.subsystem = std::string(kAppIdentifier);
    record.category = category_;
    record.level = level;
    record.message = renderLogFormat(format, args, &record.privateSpans);
    record.thread = Runtime::currentThreadName();
    record.source = Runtime::currentSource();
    router.write(record);
}

}  // namespace tavlo
