#pragma once

#include <mutex>
#include <string>

#include "platform/SoftwareUpdater.h"

namespace tavlo {

// The simulated update framework. Whether the application has a feed is the
// shell's information dictionary (kFeedAddressKey); this object records what
// the application asks of the updater and can show an update through the
// delegate it was started with. Starting can be made to fail. Checks are
// logged (category "sim"). Main thread, like the framework.
class SimSoftwareUpdater final : public SoftwareUpdater {
  public:
    static constexpr const char* kFeedAddressKey = "TavloUpdateFeedURL";

    void setStartFails(bool fails);
    bool isStarted() const;
    int startCount() const;
    int checkCount() const;
    const SoftwareUpdaterDelegate& delegate() const { return delegate_; }
    // The framework is about to show an update (by itself, or leaving it to
    // the application); tells the delegate as the framework would.
    void presentUpdate(bool handledByFramework);

    std::string feedAddressKey() const override { return kFeedAddressKey; }
    bool start(SoftwareUpdaterDelegate delegate) override;
    bool automaticallyChecksForUpdates() override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    void checkForUpdates() override;

  private:
    mutable std::mutex mutex_;
    SoftwareUpdaterDelegate delegate_;
    bool startFails_ = false;
    bool started_ = false;
    bool automaticChecks_ = true;
    int starts_ = 0;
    int checks_ = 0;
};

}  // namespace tavlo
