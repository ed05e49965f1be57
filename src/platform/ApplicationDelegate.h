#pragma once

namespace tavlo {

// The application's side of the platform's application loop.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // Main thread, once, when the platform has finished launching.
    virtual void applicationDidFinishLaunching() = 0;
};

}  // namespace tavlo
