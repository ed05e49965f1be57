#pragma once

#include <optional>
#include <string>

#include "keys/ControlMethod.h"
#include "platform/RunningApplication.h"

namespace tavlo {

// One controllable player. A value; copies are independent. The derived
// properties ask the platform (or, for web players, the tab detection cache)
// afresh on every call and cache nothing.
struct TargetApp {
    std::string id;
    std::string displayName;
    std::string bundleID;  // empty for a web player
    ControlMethod method;

    std::optional<WebPlayerTarget> webTarget() const;
    bool isWeb() const { return method.isWeb(); }
    // The installed application's location; none for a web player or when the
    // system knows no application with the bundle identifier.
    std::optional<std::string> applicationURL() const;
    // Web: the last tab scan saw a tab of it. Native: the application is installed.
    bool isInstalled() const;
    // Web: the running browser that hosts its tab. Native: the first running
    // instance the system lists. None means "not running".
    std::optional<RunningApplication> runningApplication() const;

    bool operator==(const TargetApp&) const = default;
};

}  // namespace tavlo
