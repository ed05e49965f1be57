#pragma once

#include <optional>
#include <string>

#include "catalogue/TargetApp.h"
#include "platform/RunningApplication.h"

namespace tavlo {

// Whether a player is installed and running, asked afresh on every call of
// the platform (or, for web players, of the tab detection cache); nothing is
// cached here. Safe from any thread the workspace and the cache allow.
struct TargetAppPresence {
    // The installed application's location; none for a web player or when the
    // system knows no application with the bundle identifier.
    static std::optional<std::string> applicationURL(const TargetApp& app);
    // Web: the last tab scan saw a tab of it. Native: the application is installed.
    static bool isInstalled(const TargetApp& app);
    // Web: the running browser that hosts its tab. Native: the first running
    // instance the system lists. None means "not running".
    static std::optional<RunningApplication> runningApplication(const TargetApp& app);
};

}  // namespace tavlo
