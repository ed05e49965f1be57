#include "backends/posix/FileDefaultsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Logger.h"

namespace tavlo {

namespace {

constexpr const char* kUnreadableFormat =
    "defaults file %{public}s is damaged (%{public}s); its keys read as absent";
constexpr const char* kKeptAsideFormat =
    "defaults file %{public}s was damaged; kept it as %{public}s before writing a new one";
constexpr const char* kCannotKeepAsideFormat =
    "cannot keep the damaged defaults file %{public}s aside (%{public}s); changes stay in memory";
constexpr const char* kWriteFailedFormat =
    "cannot write defaults file %{public}s (%{public}s); the change stays in memory";
constexpr const char* kNotFiniteFormat = "cannot store %{public}s: the number is not finite";

const Logger& defaultsLog() {
    static const Logger log("defaults");
    return log;
}

std::string errorText(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

// The whole file; none with errno set when it cannot be read.
std::optional<std::string> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string contents;
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            contents.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return std::nullopt;
        }
    }
    ::close(fd);
    return contents;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `text` to a temporary file beside `path` and renames it over `path`.
// Returns 0, or the error number of the step that failed.
int replaceFile(const std::string& path, const std::string& text) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ignored);
    }
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return errno;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    int failure = 0;
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temporary.c_str());
    }
    return failure;
}

std::optional<DefaultsValue> toValue(const Json& json) {
    switch (json.type()) {
        case Json::value_t::string:
            return DefaultsValue(json.get<std::string>());
        case Json::value_t::boolean:
            return DefaultsValue(json.get<bool>());
        case Json::value_t::number_integer:
            return DefaultsValue(json.get<long long>());
        case Json::value_t::number_unsigned: {
            auto n = json.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(LLONG_MAX)) {
                return std::nullopt;
            }
            return DefaultsValue(static_cast<long long>(n));
        }
        case Json::value_t::number_float:
            return DefaultsValue(json.get<double>());
        default:
            return std::nullopt;
    }
}

}  // namespace

FileDefaultsStore::FileDefaultsStore(std::string path) : path_(std::move(path)) {
    std::lock_guard<std::mutex> guard(mutex_);
    load();
}

std::optional<DefaultsValue> FileDefaultsStore::object(const std::string& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return toValue(*it);
}

void FileDefaultsStore::setObject(const std::string& key, const DefaultsValue& value) {
    if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        // JSON has no such numbers; the file would read back null.
        defaultsLog().error(kNotFiniteFormat, key);
        return;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    std::visit([&](const auto& v) { values_[key] = v; }, value);
    save();
}

void FileDefaultsStore::removeObject(const std::string& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (values_.erase(key) > 0) {
        save();
    }
}

void FileDefaultsStore::load() {
    std::optional<std::string> contents = readFile(path_);
    if (!contents) {
        // No file there yet (nor, perhaps, its folder) is a fresh start.
        if (errno != ENOENT && errno != ENOTDIR) {
            damaged_ = true;
            defaultsLog().error(kUnreadableFormat, path_, errorText(errno));
        }
        return;
    }
    if (jsonNestingDepth(*contents) > kJsonDepthLimit) {
        // Writing such a value back costs more with every level, and deep
        // enough it would exhaust the stack on every start.
        damaged_ = true;
        defaultsLog().error(kUnreadableFormat, path_,
                            "nested more than " + std::to_string(kJsonDepthLimit) + " deep");
        return;
    }
    std::optional<Json> parsed = parseJsonObject(*contents);
    if (!parsed) {
        damaged_ = true;
        defaultsLog().error(kUnreadableFormat, path_, "not a JSON object");
        return;
    }
    values_ = std::move(*parsed);
}

void FileDefaultsStore::save() {
    if (damaged_ && !keepDamagedFileAside()) {
        return;
    }
    // Compact, so that a write costs what the values weigh. Text that is not
    // UTF-8 is written with replacement characters rather than failing.
    int failure =
        replaceFile(path_, values_.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    if (failure != 0) {
        defaultsLog().error(kWriteFailedFormat, path_, errorText(failure));
    }
}

bool FileDefaultsStore::keepDamagedFileAside() {
    std::string aside = path_ + ".damaged";
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(aside, ignored); ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
    }
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        if (errno == ENOENT) {
            damaged_ = false;  // gone meanwhile: nothing left to keep
            return true;
        }
        defaultsLog().error(kCannotKeepAsideFormat, path_, errorText(errno));
        return false;
    }
    damaged_ = false;
    defaultsLog().error(kKeptAsideFormat, path_, aside);
    return true;
}

}  // namespace tavlo
