#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo {

// The system's Automation consent question for Apple Events to an application.
class AppleEventConsent {
  public:
    virtual ~AppleEventConsent() = default;
    // Asks whether this process may send any Apple Event to the application
    // with `bundleID`, showing the consent prompt when `askUserIfNeeded` and the
    // user has not decided. Blocks until there is an answer. Returns the
    // system's status code (0, -1743, -1744, -600, ...), or none when no target
    // descriptor can be made for the identifier.
    virtual std::optional<std::int32_t> determinePermission(const std::string& bundleID,
                                                            bool askUserIfNeeded) = 0;
};

}  // namespace tavlo
