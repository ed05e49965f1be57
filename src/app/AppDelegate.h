#pragma once

#include <memory>

#include "app/AppCoordinator.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

class AppCoordinator;

// The application delegate: makes the coordinator when it is made, and starts
// it once launching has finished.
class AppDelegate final : public ApplicationDelegate {
  public:
    // Over `services`, which the coordinator and its parts use (see
    // AppCoordinator::make()).
    explicit AppDelegate(const Platform& services);
    // With the status item and the panel the coordinator drives.
    AppDelegate(const Platform& services, AppCoordinator::Parts parts);
    void applicationDidFinishLaunching() override;
    const std::shared_ptr<AppCoordinator>& coordinator() const { return coordinator_; }

  private:
    std::shared_ptr<AppCoordinator> coordinator_;
};

}  // namespace tavlo
