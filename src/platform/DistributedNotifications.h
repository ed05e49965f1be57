#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tavlo {

// The system-wide notification centre. Observers are called on the main queue.
class DistributedNotifications {
  public:
    using Token = std::uint64_t;
    virtual ~DistributedNotifications() = default;
    // Observes `name` from any sender; returns a token for removeObserver().
    virtual Token addObserver(const std::string& name, std::function<void()> handler) = 0;
    virtual void removeObserver(Token token) = 0;
};

}  // namespace tavlo
