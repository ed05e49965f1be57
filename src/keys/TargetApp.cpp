#include "keys/TargetApp.h"

#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "web/WebTabDetection.h"

namespace tavlo {

std::optional<WebPlayerTarget> TargetApp::webTarget() const {
    if (const WebPlayerTarget* target = method.webTarget()) {
        return *target;
    }
    return std::nullopt;
}

std::optional<std::string> TargetApp::applicationURL() const {
    if (isWeb()) {
        return std::nullopt;
    }
    return platform().workspace->urlForApplication(bundleID);
}

bool TargetApp::isInstalled() const {
    if (isWeb()) {
        // Installed means the last tab scan saw a tab of it.
        return WebTabDetection::cachedMatch(id).has_value();
    }
    return applicationURL().has_value();
}

std::optional<RunningApplication> TargetApp::runningApplication() const {
    if (isWeb()) {
        // The browser that hosts its tab, as the tab detection cache knows it.
        return WebTabDetection::hostingRunningApplication(id);
    }
    auto running = platform().workspace->runningApplications(bundleID);
    if (running.empty()) {
        return std::nullopt;
    }
    return running.front();
}

}  // namespace tavlo
