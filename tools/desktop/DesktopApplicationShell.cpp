#include "DesktopApplicationShell.h"

#include <utility>

#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimWorkspace.h"

namespace tavlo {

DesktopApplicationShell::DesktopApplicationShell(SimApplicationShell& bundle,
                                                 SimWorkspace& workspace,
                                                 std::function<void()> endLoop)
    : bundle_(bundle),
      workspace_(workspace),
      endLoop_(std::move(endLoop)),
      openedAtStart_(workspace.opened().size()) {}

std::optional<std::string> DesktopApplicationShell::bundleURL() {
    return bundle_.bundleURL();
}

std::optional<std::string> DesktopApplicationShell::bundleIdentifier() {
    return bundle_.bundleIdentifier();
}

std::optional<std::string> DesktopApplicationShell::resourcePath(const std::string& name,
                                                                 const std::string& extension) {
    return bundle_.resourcePath(name, extension);
}

std::optional<std::string> DesktopApplicationShell::privateFrameworksPath() {
    return bundle_.privateFrameworksPath();
}

std::optional<std::string> DesktopApplicationShell::infoDictionaryValue(const std::string& key) {
    return bundle_.infoDictionaryValue(key);
}

bool DesktopApplicationShell::fileExists(const std::string& path) {
    return bundle_.fileExists(path);
}

void DesktopApplicationShell::activate() {
    bundle_.activate();
}

void DesktopApplicationShell::terminate() {
    bundle_.terminate();
    relaunch_ = relaunch_ || newInstanceOpenedSinceStart();
    if (endLoop_) {
        endLoop_();
    }
}

bool DesktopApplicationShell::newInstanceOpenedSinceStart() const {
    std::optional<std::string> location = bundle_.bundleURL();
    std::vector<SimWorkspace::OpenRecord> opened = workspace_.opened();
    for (std::size_t i = openedAtStart_; i < opened.size(); ++i) {
        const SimWorkspace::OpenRecord& record = opened[i];
        if (record.isApplication && record.newInstance && location && record.target == *location) {
            return true;
        }
    }
    return false;
}

}  // namespace tavlo
