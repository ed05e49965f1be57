#pragma once

#include <signal.h>

#include "platform/ApplicationLoop.h"

namespace tavlo {

// The application loop on Linux: the runtime's main loop, until the application
// terminates or the process is asked to stop (SIGINT, SIGTERM).
//
// Making the loop blocks those two signals in the calling thread, and so in
// every thread started from it afterwards; make it before any other thread
// starts, or a thread without the mask takes the signal and the process dies
// of it instead of leaving the loop.
class SimApplicationLoop final : public ApplicationLoop {
  public:
    SimApplicationLoop();
    int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) override;

  private:
    sigset_t stopSignals_;
};

}  // namespace tavlo
