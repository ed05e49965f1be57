#include "base/DispatchQueue.h"

#include "base/Context.h"

namespace tavlo {

void DispatchQueue::asyncAfter(Duration delay, Task task) {
    // The queue must outlive the delay; every queue here is long-lived (the
    // main queue, the global queues, a service's serial queue).
    Runtime& rt = runtime();
    rt.schedule(rt.now() + delay,
                [this, task = std::move(task)]() mutable { async(std::move(task)); });
}

}  // namespace tavlo
