#pragma once

#include <memory>

namespace tavlo {

class ApplicationDelegate;

// The platform's application main loop.
class ApplicationLoop {
  public:
    virtual ~ApplicationLoop() = default;
    // Main thread. Makes `delegate` the shared application's delegate, runs the
    // loop, calls applicationDidFinishLaunching() once the loop is up, and
    // returns the process's exit status when the application terminates.
    virtual int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) = 0;
};

}  // namespace tavlo
