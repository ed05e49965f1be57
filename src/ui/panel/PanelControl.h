#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Signal.h"

namespace tavlo {

class StatusBarButton;

// What the coordinator asks of the drop-down panel (its controller
// implements it). Main thread.
class PanelControl {
  public:
    virtual ~PanelControl() = default;
    // Emitted when the user picks a row: a target's id, or none for "follow
    // what is playing".
    virtual Signal<std::optional<std::string>>& targetSelected() = 0;
    // Opens the panel under `button`, or closes it when it is open.
    virtual void toggle(const std::shared_ptr<StatusBarButton>& relativeTo) = 0;
    virtual void setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale) = 0;
    // The selected row's id: a target, "auto", or none when routing is off.
    virtual void setSelection(const std::optional<std::string>& id) = 0;
};

}  // namespace tavlo
