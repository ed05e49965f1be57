#include "backends/sim/SimApplicationShell.h"

#include "backends/sim/SimLog.h"
#include "base/Identity.h"

namespace tavlo {

namespace {

constexpr const char* kResourcesFolder = "/Contents/Resources";
constexpr const char* kFrameworksFolder = "/Contents/Frameworks";
constexpr const char* kIdentifierKey = "CFBundleIdentifier";
constexpr const char* kActivatedText = "Tavlo activated";
constexpr const char* kTerminateText = "Tavlo asked to terminate";

}  // namespace

SimApplicationShell::SimApplicationShell()
    : files_{std::string(kBundlePath)}, identifier_(std::string(kAppIdentifier)) {}

void SimApplicationShell::addFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    files_.insert(path);
}

void SimApplicationShell::removeFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    files_.erase(path);
}

void SimApplicationShell::setBundleIdentifier(const std::optional<std::string>& identifier) {
    std::lock_guard<std::mutex> guard(mutex_);
    identifier_ = identifier;
}

void SimApplicationShell::setInfoDictionaryValue(const std::string& key,
                                                 const std::optional<std::string>& value) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (value) {
        info_[key] = *value;
    } else {
        info_.erase(key);
    }
}

int SimApplicationShell::activationCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return activations_;
}

int SimApplicationShell::terminationCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return terminations_;
}

std::optional<std::string> SimApplicationShell::bundleURL() {
    return std::string(kBundlePath);
}

std::optional<std::string> SimApplicationShell::bundleIdentifier() {
    std::lock_guard<std::mutex> guard(mutex_);
    return identifier_;
}

std::optional<std::string> SimApplicationShell::resourcePath(const std::string& name,
                                                             const std::string& extension) {
    std::string path = std::string(kBundlePath) + kResourcesFolder + "/" + name;
    if (!extension.empty()) {
        path += "." + extension;
    }
    return path;
}

std::optional<std::string> SimApplicationShell::privateFrameworksPath() {
    return std::string(kBundlePath) + kFrameworksFolder;
}

std::optional<std::string> SimApplicationShell::infoDictionaryValue(const std::string& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (key == kIdentifierKey) {
        return identifier_;
    }
    auto it = info_.find(key);
    if (it == info_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool SimApplicationShell::fileExists(const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (path.empty()) {
        return false;
    }
    if (files_.count(path) > 0) {
        return true;
    }
    // A folder exists when something was added inside it; in the ordered set
    // the first such path follows the folder's name with a slash.
    std::string folder = path.back() == '/' ? path : path + "/";
    auto it = files_.lower_bound(folder);
    return it != files_.end() && it->compare(0, folder.size(), folder) == 0;
}

void SimApplicationShell::activate() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++activations_;
    }
    simLog().info(kActivatedText);
}

void SimApplicationShell::terminate() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++terminations_;
    }
    simLog().info(kTerminateText);
}

}  // namespace tavlo
