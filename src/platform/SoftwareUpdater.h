#pragma once

#include <functional>
#include <string>

namespace tavlo {

// What the updater's user interface asks of the application.
struct SoftwareUpdaterDelegate {
    // Answered to the framework: scheduled update reminders may be gentle.
    bool supportsGentleScheduledUpdateReminders = true;
    // Called on the main thread before an update is shown; `handleShowingUpdate`
    // is true when the framework shows the update window itself.
    std::function<void(bool handleShowingUpdate)> willHandleShowingUpdate;
};

// The software-update framework. Main thread.
class SoftwareUpdater {
  public:
    virtual ~SoftwareUpdater() = default;
    // The information-dictionary key that holds the update feed's address;
    // without a value under it the application offers no updates.
    virtual std::string feedAddressKey() const = 0;
    // Creates the standard updater with its updater started at once, no
    // updater delegate and `delegate` for its user interface. Only the first
    // call acts. Returns whether the updater runs; false when the framework
    // could not start it.
    virtual bool start(SoftwareUpdaterDelegate delegate) = 0;
    // The updater's automatic-check flag; false before start().
    virtual bool automaticallyChecksForUpdates() = 0;
    // Ignored before start().
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    // Checks for updates with the framework's own user interface; ignored
    // before start().
    virtual void checkForUpdates() = 0;
};

}  // namespace tavlo
