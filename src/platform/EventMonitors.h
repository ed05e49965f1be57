#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/InputEvent.h"

namespace tavlo {

// What a local monitor does with an event: let it go on to its window, or
// swallow it.
enum class MonitorDisposition { pass, swallow };

// Application event monitors. Main thread: monitors are installed and removed
// there and their handlers run there, one event at a time.
class EventMonitors {
  public:
    using Token = std::uint64_t;
    using LocalHandler = std::function<MonitorDisposition(const InputEvent&)>;
    using GlobalHandler = std::function<void(const InputEvent&)>;
    virtual ~EventMonitors() = default;

    // Sees the events of `types` sent to this application, before its
    // windows do. Never fails.
    virtual Token addLocalMonitor(const std::vector<InputEventType>& types,
                                  LocalHandler handler) = 0;
    // Sees copies of the events of `types` sent to other applications; they
    // cannot be changed or swallowed. None when the system refuses.
    virtual std::optional<Token> addGlobalMonitor(const std::vector<InputEventType>& types,
                                                  GlobalHandler handler) = 0;
    // Removes a monitor; its handler is not called again. An unknown token is
    // ignored.
    virtual void removeMonitor(Token token) = 0;
};

}  // namespace tavlo
