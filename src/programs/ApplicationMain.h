#pragma once

#include <memory>

namespace tavlo {

class ApplicationLoop;

// What every program that runs the application does once its start-up has
// installed the context with its services: makes the delegate over them (which makes the
// coordinator and its parts), holds it for the life of the process, runs
// `loop`, and ends the process with the loop's status. Nothing is released
// before the process ends: the tap thread and the queues may still hold on to
// what the delegate owns. Main thread, once, from main().
[[noreturn]] void runApplication(const std::shared_ptr<ApplicationLoop>& loop, int argc,
                                 char** argv);

}  // namespace tavlo
