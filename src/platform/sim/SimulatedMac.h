#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tavlo {

class SimEventTapService;
class SimWorkspace;

// The simulated Mac: one object per context holding every simulated service
// and the world they share. Deterministic and in memory; time is the runtime's
// (virtual in tests and in the simulator). What the simulated applications
// receive is written to the log under the category "sim", which makes the
// simulator's transcript.
class SimulatedMac {
  public:
    SimulatedMac();
    ~SimulatedMac();
    SimulatedMac(const SimulatedMac&) = delete;
    SimulatedMac& operator=(const SimulatedMac&) = delete;

    // Puts every simulated service into `platform`.
    void installInto(Platform& platform);

    SimWorkspace& workspace() { return *workspace_; }
    SimEventTapService& eventTaps() { return *eventTaps_; }

  private:
    std::shared_ptr<SimWorkspace> workspace_;
    std::shared_ptr<SimEventTapService> eventTaps_;
};

}  // namespace tavlo
