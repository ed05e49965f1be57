#pragma once

namespace tavlo {

// Which Accessibility warning row the panel shows.
enum class PermissionWarningKind {
    // No warning.
    none,
    // The Accessibility permission is not granted.
    needsGrant,
    // Granted, but the key tap is not running: the application must be reopened.
    needsReopen,
    // Reads as not granted although the system may hold a stale answer;
    // reopening may help.
    mayNeedReopen
};

}  // namespace tavlo
