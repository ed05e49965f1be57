#pragma once

#include <mutex>

#include "platform/OperatingSystem.h"

namespace tavlo {

// The simulated Mac's system version: 15.0.0 unless set. Any thread.
class SimOperatingSystem final : public OperatingSystem {
  public:
    void setVersion(const OperatingSystemVersion& version);
    OperatingSystemVersion version() const;
    bool isOperatingSystemAtLeast(const OperatingSystemVersion& version) override;

  private:
    mutable std::mutex mutex_;
    OperatingSystemVersion version_{15, 0, 0};
};

}  // namespace tavlo
