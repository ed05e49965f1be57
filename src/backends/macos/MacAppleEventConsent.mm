#include "backends/macos/MacAppleEventConsent.h"

#include <CoreServices/CoreServices.h>
#import <Foundation/Foundation.h>

#include "backends/macos/MacConversions.h"
#include "base/ThreadCheck.h"

namespace tavlo {

std::optional<std::int32_t> MacAppleEventConsent::determinePermission(const std::string& bundleID,
                                                                      bool askUserIfNeeded) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAppleEventConsent::determinePermission");
    @autoreleasepool {
        NSAppleEventDescriptor* target =
            [NSAppleEventDescriptor descriptorWithBundleIdentifier:mac::toNSString(bundleID)];
        if (target == nil || target.aeDesc == nullptr) {
            return std::nullopt;
        }
        OSStatus status = AEDeterminePermissionToAutomateTarget(target.aeDesc, typeWildCard,
                                                                typeWildCard, askUserIfNeeded);
        return static_cast<std::int32_t>(status);
    }
}

}  // namespace tavlo
