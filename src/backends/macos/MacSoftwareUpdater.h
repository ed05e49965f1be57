#pragma once

#include <memory>

#include "platform/SoftwareUpdater.h"

namespace tavlo {

// The standard software-update framework's updater controller, when the
// framework was present at build time; without it the updater never starts
// (start() returns false) and the application offers no updates. The feed's
// address is the information dictionary's "SUFeedURL". Main thread.
class MacSoftwareUpdater final : public SoftwareUpdater {
  public:
    MacSoftwareUpdater();
    ~MacSoftwareUpdater() override;
    MacSoftwareUpdater(const MacSoftwareUpdater&) = delete;
    MacSoftwareUpdater& operator=(const MacSoftwareUpdater&) = delete;

    // Whether this build includes the framework.
    static bool isBuiltWithFramework();

    std::string feedAddressKey() const override;
    bool start(SoftwareUpdaterDelegate delegate) override;
    bool automaticallyChecksForUpdates() override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    void checkForUpdates() override;

  private:
    struct Controller;
    std::unique_ptr<Controller> controller_;
    bool started_ = false;
};

}  // namespace tavlo
