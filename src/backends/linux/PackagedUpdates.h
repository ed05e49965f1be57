#pragma once

#include <string>

#include "platform/SoftwareUpdater.h"

namespace tavlo {

// Updates on Linux: the system's packages update Tavlo, so there is no
// updater of its own. It never starts and reports itself unavailable, and
// the gear menu shows no updater items. Main thread.
class PackagedUpdates final : public SoftwareUpdater {
  public:
    // No information-dictionary key holds a feed here.
    std::string feedAddressKey() const override { return {}; }
    // False: nothing starts.
    bool start(SoftwareUpdaterDelegate) override { return false; }
    bool automaticallyChecksForUpdates() override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    void checkForUpdates() override {}
};

}  // namespace tavlo
