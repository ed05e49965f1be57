#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/DispatchQueue.h"
#include "base/QualityOfService.h"

namespace tavlo {

// A queue whose tasks run in parallel on a pool of threads that grows as work
// arrives (the global queues). Tasks may block; each waits for a free thread
// only when the pool is at its limit.
class ConcurrentQueue final : public DispatchQueue {
  public:
    ConcurrentQueue(std::string label, QualityOfService qos);
    // Lets queued tasks finish, then ends the pool's threads.
    ~ConcurrentQueue() override;
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    const std::string& label() const override;
    void async(Task task) override;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// Runs `task(0)` ... `task(n - 1)` in parallel on the global queue of `qos` and
// returns when all have finished.
void concurrentPerform(std::size_t n, const std::function<void(std::size_t)>& task,
                       QualityOfService qos = QualityOfService::defaultQoS);

// The global queue of a quality of service, in the installed context.
DispatchQueue& globalQueue(QualityOfService qos);

}  // namespace tavlo
