#pragma once

#include <memory>

#include "platform/ApplicationLoop.h"

namespace tavlo {

// The shared application's loop as the interface toolkit runs it: the
// toolkit's loop (`toolkitLoop`) drives NSApplication, and this sets the
// application up around it as an agent without a Dock icon. The main thread
// then belongs to AppKit, so the runtime's main queue is pumped from it: a
// post to the main queue schedules a pump (one at a time) on the main run
// loop's default mode and wakes it (a modal menu's tracking holds the main
// queue back, as it does the system's own); the toolkit's loop must not pump
// it as well. Terminating the application ends the process at once, as the
// entry point would, without releasing anything; run() returns when the
// toolkit's loop ends otherwise. Main thread.
class MacApplicationLoop final : public ApplicationLoop {
  public:
    explicit MacApplicationLoop(std::shared_ptr<ApplicationLoop> toolkitLoop);
    int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) override;

  private:
    std::shared_ptr<ApplicationLoop> toolkitLoop_;
};

}  // namespace tavlo
