#pragma once

namespace tavlo {

// Which Accessibility warning the panel shows.
enum class PermissionWarningKind {
    none,           // no warning
    needsGrant,     // the permission is not granted
    needsReopen,    // granted, but the key tap is not running: reopen
    mayNeedReopen,  // reads as not granted, though the answer may be stale
};

}  // namespace tavlo
