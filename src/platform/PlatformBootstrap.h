#pragma once

#include <memory>

namespace tavlo {

class ApplicationLoop;

// What the program's entry point needs of the backend it was built with:
// installs a context on the system clock with every platform service filled in,
// and returns the application loop to run. Main thread, once.
// The process arguments are the ones the entry point got.
std::shared_ptr<ApplicationLoop> bootstrapPlatform(int argc, char** argv);

}  // namespace tavlo
