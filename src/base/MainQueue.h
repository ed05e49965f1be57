#pragma once

#include "base/DispatchQueue.h"

namespace tavlo {

// The main thread's queue: start-up, routing changes, permission callbacks, the
// interface, every observable property and every timer run here, in order.
class MainQueue final : public DispatchQueue {
  public:
    static MainQueue& shared();
    const std::string& label() const override;
    void async(Task task) override;
    // Whether the caller runs on the main thread.
    static bool isCurrent();
};

}  // namespace tavlo
