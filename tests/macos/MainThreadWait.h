#pragma once

#include <functional>

namespace tavlo::macos_suite {

// Runs the main run loop (and with it the runtime's main queue and the
// window system's work) until `condition` holds or `seconds` have passed;
// whether it held. Main thread.
bool runMainUntil(const std::function<bool()>& condition, double seconds);

}  // namespace tavlo::macos_suite
