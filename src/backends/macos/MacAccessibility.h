#pragma once

#include "platform/AccessibilityService.h"

namespace tavlo {

// Accessibility trust (AXIsProcessTrusted, AXIsProcessTrustedWithOptions with
// the prompt option) and the window titles of a process through its
// application element ("AXWindows", then each window's "AXTitle"; a window
// without a title gives an empty text). Trust changes are announced by the
// system's "com.apple.accessibility.api" distributed notification, observed
// through DistributedNotifications. Any thread.
class MacAccessibility final : public AccessibilityService {
  public:
    bool isProcessTrusted() override;
    bool isProcessTrustedWithOptions(bool prompt) override;
    std::optional<std::vector<std::string>> windowTitles(std::int32_t pid) override;
};

}  // namespace tavlo
