#pragma once

#include <memory>

#include <optional>

#include "platform/StatusBar.h"
#include "platform/WindowID.h"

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
    // The window that clicks a tray-less item (the control window); set
    // before the item is made.
    void setClickingWindow(WindowID window) { clickingWindow_ = window; }

  private:
    std::optional<WindowID> clickingWindow_;
    std::weak_ptr<StatusItem> item_;
};

}  // namespace tavlo
