#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/InputEvent.h"
#include "ui/panel/StatusItemControl.h"

namespace tavlo {

class StatusItem;
class StatusBarButton;

// The status item in the menu bar: its icon (the application's template
// image, or the warning triangle while a permission is missing; dimmed while
// routing is off), the left click handed to the coordinator, and the
// two-item menu ("About Tavlo", "Quit Tavlo") on a right click. Main thread.
// Without a status bar it does nothing.
class StatusItemController final : public StatusItemControl,
                                   public std::enable_shared_from_this<StatusItemController> {
  public:
    static std::shared_ptr<StatusItemController> create();

    void setOnLeftClick(
        std::function<void(const std::shared_ptr<StatusBarButton>& button)> handler) override;
    // Each stores the flag and redraws, only when the value changes.
    void setPermissionWarning(bool warning) override;
    void setRoutingOff(bool off) override;

    // The button's action, with the application's current event.
    void handleClick(const std::optional<InputEvent>& currentEvent);
    void showAbout();
    // Detaches the menu on the next turn of the main queue, so that later
    // left clicks reach the action again.
    void menuDidClose();

  private:
    StatusItemController() = default;
    void updateIcon();

    std::function<void(const std::shared_ptr<StatusBarButton>&)> onLeftClick_;
    std::shared_ptr<StatusItem> statusItem_;
    bool hasPermissionWarning_ = false;
    bool isRoutingOff_ = false;
};

}  // namespace tavlo
