#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/InputEvent.h"
#include "ui/panel/StatusItemControl.h"

namespace tavlo {

class AboutPanel;
class ApplicationShell;
class KeyCaptureStatus;
class StatusBar;
class StatusBarButton;
class StatusItem;
struct Platform;

// The status item in the menu bar: its icon (the application's template
// image, or the warning triangle while a permission is missing; dimmed while
// routing is off), its description (where the desktop has several ways in for
// the media keys, the warning's says which program may hold them and which
// commands to bind), the left click handed to the coordinator, and the
// two-item menu ("About Tavlo", "Quit Tavlo") on a right click. Main thread.
// Without a status bar it does nothing.
class StatusItemController final : public StatusItemControl,
                                   public std::enable_shared_from_this<StatusItemController> {
  public:
    // What it uses: the application shell, required; the status bar and the
    // about panel, optional (a desktop without a tray, a system without a
    // standard about panel).
    struct Services {
        StatusBar* statusBar = nullptr;
        ApplicationShell& shell;
        AboutPanel* aboutPanel = nullptr;
        // Optional: which way the media keys come in (none on a Mac).
        KeyCaptureStatus* keyCapture = nullptr;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    static std::shared_ptr<StatusItemController> create(const Services& services);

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
    explicit StatusItemController(const Services& services) : services_(services) {}
    void updateIcon();

    const Services services_;
    std::function<void(const std::shared_ptr<StatusBarButton>&)> onLeftClick_;
    std::shared_ptr<StatusItem> statusItem_;
    bool hasPermissionWarning_ = false;
    bool isRoutingOff_ = false;
};

}  // namespace tavlo
