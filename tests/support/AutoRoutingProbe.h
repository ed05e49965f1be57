#pragma once

#include <memory>

#include "app/AppCoordinator.h"

namespace tavlo {

// Reaches the coordinator's automatic routing as its command job does, for
// tests and benchmarks. Call only while the command queue is idle (no key
// pending), since these operations belong to that queue.
class AutoRoutingProbe {
  public:
    AutoRoutingProbe() = delete;
    static std::shared_ptr<MusicAppController> autoController(AppCoordinator& coordinator) {
        return coordinator.autoController();
    }
    static void launchDefaultPlayer(AppCoordinator& coordinator) {
        coordinator.launchDefaultPlayer();
    }
};

}  // namespace tavlo
