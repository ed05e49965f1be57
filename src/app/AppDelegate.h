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
    AppDelegate();
    // With the status item and the panel the coordinator drives.
    explicit AppDelegate(AppCoordinator::Parts parts);
    void applicationDidFinishLaunching() override;
    const std::shared_ptr<AppCoordinator>& coordinator() const { return coordinator_; }

  private:
    std::shared_ptr<AppCoordinator> coordinator_;
};

}  // namespace tavlo
