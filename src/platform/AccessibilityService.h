#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo {

// Accessibility trust and the window titles it gives access to. Any thread.
class AccessibilityService {
  public:
    virtual ~AccessibilityService() = default;
    // Whether this process is trusted for Accessibility.
    virtual bool isProcessTrusted() = 0;
    // The same, showing the system's permission dialog when `prompt` and untrusted.
    virtual bool isProcessTrustedWithOptions(bool prompt) = 0;
    // The titles of the windows of process `pid`, in the system's order; none
    // when they cannot be read (untrusted, process gone).
    virtual std::optional<std::vector<std::string>> windowTitles(std::int32_t pid) = 0;
};

}  // namespace tavlo
