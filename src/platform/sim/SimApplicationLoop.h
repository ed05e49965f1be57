#pragma once

#include "platform/ApplicationLoop.h"

namespace tavlo {

// The application loop on Linux: the runtime's main loop, until the application
// terminates or the process is asked to stop (SIGINT, SIGTERM).
class SimApplicationLoop final : public ApplicationLoop {
  public:
    int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) override;
};

}  // namespace tavlo
