#pragma once

#include <memory>

#include "platform/StatusBar.h"

namespace tavlo {

class StatusBarButton;

// The desktop program's status bar: the system tray where the desktop has
// one, otherwise a tray-less item (TraylessStatusItem), so the application
// always has a status item and the control window can click it. Main thread.
class DesktopStatusBar final : public StatusBar {
  public:
    std::shared_ptr<StatusItem> makeStatusItem() override;
    // The button of the item made last, while it lives; none before.
    std::shared_ptr<StatusBarButton> button() const;

  private:
    std::weak_ptr<StatusItem> item_;
};

}  // namespace tavlo
