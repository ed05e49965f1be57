#pragma once

#include <memory>
#include <string>

#include "base/DispatchQueue.h"
#include "base/QualityOfService.h"

namespace tavlo {

// A queue with one thread of its own: tasks run one at a time, in the order
// they were queued. Safe to use from any thread.
//
// Destroying the queue lets the tasks already queued run, then ends the thread;
// from a task of the queue itself the thread is left to finish on its own.
class SerialQueue final : public DispatchQueue {
  public:
    // `label` is the queue's full label, such as queueLabel(".commands").
    explicit SerialQueue(std::string label, QualityOfService qos = QualityOfService::defaultQoS);
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const override;
    QualityOfService qos() const { return qos_; }
    void async(Task task) override;
    // Runs `task` on the queue and returns when it has run. Never call it from
    // the queue's own thread.
    void sync(Task task);
    // Whether the caller runs on this queue's thread.
    bool isCurrent() const;

    struct State;

  private:
    QualityOfService qos_;
    std::shared_ptr<State> state_;
};

}  // namespace tavlo
