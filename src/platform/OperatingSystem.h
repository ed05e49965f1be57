#pragma once

#include <compare>

namespace tavlo {

// A version of the operating system, as in 14.4.0.
struct OperatingSystemVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    auto operator<=>(const OperatingSystemVersion&) const = default;
};

// The running operating system. Any thread.
class OperatingSystem {
  public:
    virtual ~OperatingSystem() = default;
    // Whether the running system is `version` or later; false when the
    // system's version cannot be read.
    virtual bool isOperatingSystemAtLeast(const OperatingSystemVersion& version) = 0;
};

}  // namespace tavlo
