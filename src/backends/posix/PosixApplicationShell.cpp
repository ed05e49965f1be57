#include "backends/posix/PosixApplicationShell.h"

#include <sys/stat.h>

#include <utility>

#include "base/Context.h"
#include "base/Identity.h"

namespace tavlo {

namespace {
constexpr const char* kIdentifierKey = "CFBundleIdentifier";
}  // namespace

PosixApplicationShell::PosixApplicationShell(Layout layout) : layout_(std::move(layout)) {}

std::optional<std::string> PosixApplicationShell::bundleURL() {
    return layout_.bundlePath;
}

std::optional<std::string> PosixApplicationShell::bundleIdentifier() {
    return std::string(kAppIdentifier);
}

std::optional<std::string> PosixApplicationShell::resourcePath(const std::string& name,
                                                               const std::string& extension) {
    if (layout_.resourcesFolder.empty()) {
        return std::nullopt;
    }
    std::string path = layout_.resourcesFolder + "/" + name;
    if (!extension.empty()) {
        path += "." + extension;
    }
    return path;
}

std::optional<std::string> PosixApplicationShell::privateFrameworksPath() {
    if (layout_.frameworksFolder.empty()) {
        return std::nullopt;
    }
    return layout_.frameworksFolder;
}

std::optional<std::string> PosixApplicationShell::infoDictionaryValue(const std::string& key) {
    if (key == kIdentifierKey) {
        return bundleIdentifier();
    }
    auto it = layout_.infoDictionary.find(key);
    if (it == layout_.infoDictionary.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool PosixApplicationShell::fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

void PosixApplicationShell::activate() {}

void PosixApplicationShell::terminate() {
    runtime().quitMainLoop();
}

}  // namespace tavlo
