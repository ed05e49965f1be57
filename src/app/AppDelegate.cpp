#include "app/AppDelegate.h"

#include "app/AppCoordinator.h"
#include "lifecycle/UpdaterController.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/StatusItemController.h"

namespace tavlo {

AppDelegate::AppDelegate()
    : coordinator_(AppCoordinator::make({StatusItemController::create(), PanelController::create(),
                                         [] { UpdaterController::shared(); }})) {}

AppDelegate::AppDelegate(AppCoordinator::Parts parts)
    : coordinator_(AppCoordinator::make(std::move(parts))) {}

void AppDelegate::applicationDidFinishLaunching() {
    coordinator_->start();
}

}  // namespace tavlo
