#pragma once

#include "platform/OperatingSystem.h"

namespace tavlo {

// The running system's version test (NSProcessInfo). Any thread.
class MacOperatingSystem final : public OperatingSystem {
  public:
    bool isOperatingSystemAtLeast(const OperatingSystemVersion& version) override;
};

}  // namespace tavlo
