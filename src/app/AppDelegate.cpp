#include "app/AppDelegate.h"

#include "app/AppCoordinator.h"

namespace tavlo {

AppDelegate::AppDelegate() : coordinator_(AppCoordinator::make()) {}

AppDelegate::AppDelegate(AppCoordinator::Parts parts)
    : coordinator_(AppCoordinator::make(std::move(parts))) {}

void AppDelegate::applicationDidFinishLaunching() {
    coordinator_->start();
}

}  // namespace tavlo
