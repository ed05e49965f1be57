#pragma once

#include <functional>
#include <memory>

namespace tavlo {

class StatusBarButton;

// What the coordinator asks of the status item (its controller implements
// it). Main thread.
class StatusItemControl {
  public:
    virtual ~StatusItemControl() = default;
    // Called with the status bar button on each left click.
    virtual void setOnLeftClick(
        std::function<void(const std::shared_ptr<StatusBarButton>& button)> handler) = 0;
    // Shows or clears the missing-permission warning in the menu bar.
    virtual void setPermissionWarning(bool warning) = 0;
    // Shows whether the media keys pass through to the system.
    virtual void setRoutingOff(bool off) = 0;
};

}  // namespace tavlo
