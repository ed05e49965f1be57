#pragma once

#include "platform/AppleEventConsent.h"

namespace tavlo {

// Linux asks no consent before one program controls another over D-Bus:
// every question answers granted (0), without a prompt. Any thread.
class LinuxAutomationConsent final : public AppleEventConsent {
  public:
    static constexpr std::int32_t kGranted = 0;
    std::optional<std::int32_t> determinePermission(const std::string&, bool) override {
        return kGranted;
    }
};

}  // namespace tavlo
