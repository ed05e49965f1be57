#pragma once

#include <string>

#include "base/Clock.h"
#include "base/Runtime.h"

namespace tavlo {

// Somewhere to run work: the main queue, a serial queue or a concurrent one.
// async() never blocks and never runs the task before returning.
class DispatchQueue {
  public:
    virtual ~DispatchQueue() = default;
    virtual const std::string& label() const = 0;
    // Queues `task`; it runs after every task queued before it on a serial queue.
    virtual void async(Task task) = 0;
    // Queues `task` once `delay` has passed on the runtime's clock.
    void asyncAfter(Duration delay, Task task);
};

}  // namespace tavlo
