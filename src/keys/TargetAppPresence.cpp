#include "keys/TargetAppPresence.h"

#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "web/WebTabDetection.h"

namespace tavlo {

std::optional<std::string> TargetAppPresence::applicationURL(const TargetApp& app) {
    if (app.isWeb()) {
        return std::nullopt;
    }
    return platform().workspace->urlForApplication(app.bundleID);
}

bool TargetAppPresence::isInstalled(const TargetApp& app) {
    if (app.isWeb()) {
        // Installed means the last tab scan saw a tab of it.
        return WebTabDetection::cachedMatch(app.id).has_value();
    }
    return applicationURL(app).has_value();
}

std::optional<RunningApplication> TargetAppPresence::runningApplication(const TargetApp& app) {
    Workspace& workspace = *platform().workspace;
    if (app.isWeb()) {
        // The browser that hosts its tab, as the tab detection cache knows it.
        return WebTabDetection::hostingRunningApplication(workspace, app.id);
    }
    auto running = workspace.runningApplications(app.bundleID);
    if (running.empty()) {
        return std::nullopt;
    }
    return running.front();
}

}  // namespace tavlo
