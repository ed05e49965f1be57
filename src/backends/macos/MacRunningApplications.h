#pragma once

// The workspace's running applications as the core's values, for the
// backend's Objective-C++ sources only.
#ifndef __OBJC__
#error "MacRunningApplications.h is for Objective-C++ sources"
#endif

#import <AppKit/AppKit.h>

#include "backends/macos/MacConversions.h"
#include "platform/RunningApplication.h"

namespace tavlo::mac {

inline RunningApplication toRunningApplication(NSRunningApplication* application) {
    RunningApplication value;
    value.processIdentifier = static_cast<std::int32_t>(application.processIdentifier);
    value.bundleIdentifier = toString(application.bundleIdentifier);
    value.localizedName = toString(application.localizedName);
    return value;
}

}  // namespace tavlo::mac
