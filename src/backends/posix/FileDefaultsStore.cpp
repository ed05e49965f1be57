#include "backends/posix/FileDefaultsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Logger.h"

namespace tavlo {

namespace {

constexpr const char* kUnreadableFormat =
    "defaults file %{public}s is damaged (%{public}s); its keys read as absent";
constexpr const char* kCannotReadFormat =
    "cannot read defaults file %{public}s (%{public}s); its keys read as absent and changes "
    "stay in memory";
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

// What reading the settings file found.
struct FileContents {
    std::optional<std::string> text;  // none: absent or unreadable
    bool absent = false;              // nothing there (nor, perhaps, its folder)
    std::string problem;              // why it could not be read
};

// The whole file, when it is a regular file of at most `limit` bytes. Opened
// without blocking, so a FIFO at the path cannot hold the start-up.
FileContents readFile(const std::string& path, std::size_t limit) {
    FileContents result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.absent = errno == ENOENT || errno == ENOTDIR;
        result.problem = errorText(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.problem = "not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        ::close(fd);
        result.problem = "larger than " + std::to_string(limit) + " bytes";
        return result;
    }
    std::string contents;
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            contents.append(buffer.data(), static_cast<std::size_t>(n));
            if (contents.size() > limit) {  // grew while being read
                ::close(fd);
                result.problem = "larger than " + std::to_string(limit) + " bytes";
                return result;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            result.problem = errorText(errno);
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.text = std::move(contents);
    return result;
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
    FileContents file = readFile(path_, kMaxFileBytes);
    if (!file.text) {
        if (!file.absent) {
            // Not damaged, only out of reach (a file left by a run under
            // another user, say): it stays as it is for a later run.
            unreadable_ = true;
            defaultsLog().error(kCannotReadFormat, path_, file.problem);
        }
        return;
    }
    const std::optional<std::string>& contents = file.text;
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
    if (unreadable_) {
        return;  // said once, at load
    }
    if (damaged_ && !keepDamagedFileAside()) {
        return;
    }
    // Compact, so that a write costs what the values weigh. Text that is not
    // UTF-8 is written with replacement characters rather than failing.
    int failure = replaceFile(fileToReplace(),
                              values_.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    if (failure != 0) {
        defaultsLog().error(kWriteFailedFormat, path_, errorText(failure));
    }
}

std::string FileDefaultsStore::fileToReplace() const {
    std::filesystem::path file = path_;
    std::error_code error;
    // A bounded walk: a loop of links ends here and the write then fails.
    for (int links = 0; links < 40 && std::filesystem::is_symlink(file, error); ++links) {
        std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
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
