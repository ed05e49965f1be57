#include "lifecycle/UpdaterController.h"

#include "base/Context.h"
#include "base/ThreadCheck.h"
#include "platform/ApplicationShell.h"
#include "platform/Platform.h"
#include "platform/SoftwareUpdater.h"

namespace tavlo {

UpdaterController& UpdaterController::shared() {
    return Context::current().get<UpdaterController>();
}

UpdaterController::UpdaterController() {
    Platform& system = platform();
    if (!system.softwareUpdater ||
        !system.shell->infoDictionaryValue(system.softwareUpdater->feedAddressKey())) {
        return;
    }
    SoftwareUpdaterDelegate delegate;
    delegate.supportsGentleScheduledUpdateReminders = supportsGentleScheduledUpdateReminders();
    delegate.willHandleShowingUpdate =
        &UpdaterController::standardUserDriverWillHandleShowingUpdate;
    available_ = system.softwareUpdater->start(std::move(delegate));
}

bool UpdaterController::automaticallyChecksForUpdates() const {
    return available_ && platform().softwareUpdater->automaticallyChecksForUpdates();
}

void UpdaterController::setAutomaticallyChecksForUpdates(bool enabled) {
    TAVLO_CHECK_MAIN_THREAD("UpdaterController");
    if (available_) {
        platform().softwareUpdater->setAutomaticallyChecksForUpdates(enabled);
    }
}

void UpdaterController::checkForUpdates() {
    TAVLO_CHECK_MAIN_THREAD("UpdaterController");
    platform().shell->activate();
    if (available_) {
        platform().softwareUpdater->checkForUpdates();
    }
}

void UpdaterController::standardUserDriverWillHandleShowingUpdate(bool handleShowingUpdate) {
    if (handleShowingUpdate) {
        platform().shell->activate();
    }
}

}  // namespace tavlo
