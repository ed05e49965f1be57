#include "lifecycle/LaunchAtLogin.h"

#include <string>

#include "base/Logger.h"
#include "base/ThreadCheck.h"
#include "platform/LoginItems.h"
#include "platform/Platform.h"

namespace tavlo {

namespace {

const Logger& log() {
    static const Logger logger("launch-at-login");
    return logger;
}

}  // namespace

bool LaunchAtLogin::isEnabled() {
    return platform().loginItems->status() == LoginItemStatus::enabled;
}

void LaunchAtLogin::toggle() {
    TAVLO_CHECK_MAIN_THREAD("LaunchAtLogin");
    LoginItems& items = *platform().loginItems;
    std::string error;
    bool succeeded = items.status() == LoginItemStatus::enabled ? items.unregisterMainApp(error)
                                                                : items.registerMainApp(error);
    if (succeeded) {
        return;
    }
    log().error(kToggleFailed, error);
    if (items.status() == LoginItemStatus::requiresApproval) {
        items.openSystemSettingsLoginItems();
    }
}

}  // namespace tavlo
