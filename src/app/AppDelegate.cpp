#include "app/AppDelegate.h"

#include "app/AppCoordinator.h"
#include "lifecycle/UpdaterController.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/StatusItemController.h"

namespace tavlo {

AppDelegate::AppDelegate(const Platform& services)
    : coordinator_(AppCoordinator::make(
          services, {StatusItemController::create(StatusItemController::Services::of(services)),
                     PanelController::create(PanelController::Services::of(services)),
                     [] { UpdaterController::shared(); }})) {}

AppDelegate::AppDelegate(const Platform& services, AppCoordinator::Parts parts)
    : coordinator_(AppCoordinator::make(services, std::move(parts))) {}

void AppDelegate::applicationDidFinishLaunching() {
    coordinator_->start();
}

}  // namespace tavlo
