#pragma once

#include "platform/AppleEventConsent.h"

namespace tavlo {

// The Automation consent question (AEDeterminePermissionToAutomateTarget)
// for a target made from a bundle identifier, with the wildcard event class
// and event identifier: may this process send any Apple Event at all. Blocks
// while the system asks the user; never call it on the main thread. Any other
// thread.
class MacAppleEventConsent final : public AppleEventConsent {
  public:
    std::optional<std::int32_t> determinePermission(const std::string& bundleID,
                                                    bool askUserIfNeeded) override;
};

}  // namespace tavlo
