#include "app/AppDelegate.h"

#include "app/AppCoordinator.h"

namespace tavlo {

AppDelegate::AppDelegate() : coordinator_(AppCoordinator::make()) {}

void AppDelegate::applicationDidFinishLaunching() {
    coordinator_->start();
}

}  // namespace tavlo
