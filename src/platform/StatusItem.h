#pragma once

#include <memory>
#include <optional>

#include "platform/Menu.h"

namespace tavlo {

class StatusBarButton;

// One item in the system status bar, as long as the object lives. Main thread.
class StatusItem {
  public:
    virtual ~StatusItem() = default;
    // The item's button; the same object for the item's life, never null.
    virtual std::shared_ptr<StatusBarButton> button() = 0;
    // Attaches `menu`, shown instead of the button's action when the button is
    // clicked; none detaches it, and clicks reach the action again.
    virtual void setMenu(std::optional<Menu> menu) = 0;
};

}  // namespace tavlo
