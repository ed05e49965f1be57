#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

#include "platform/StatusBarButton.h"
#include "platform/StatusItem.h"

namespace tavlo {

// A tray icon as a status item and its button. A left click sends the
// button's action as a left-mouse-down; a right click as a right-mouse-up,
// unless a menu is attached, which then opens instead. The tray has no
// pressed look, so highlighting draws nothing. Its window frame is the
// icon's place where the tray tells it, else a point at the pointer. Main
// thread.
class QtStatusItem final : public StatusItem,
                           public StatusBarButton,
                           public std::enable_shared_from_this<QtStatusItem> {
  public:
    QtStatusItem();
    ~QtStatusItem() override;

    // StatusItem
    std::shared_ptr<StatusBarButton> button() override;
    void setMenu(std::optional<Menu> menu) override;

    // StatusBarButton
    void setImage(const StatusItemImage& image) override;
    void setAlphaValue(double alpha) override;
    void setHighlighted(bool highlighted) override;
    void setAction(const std::vector<InputEventType>& sendOn, Action action) override;
    void performClick() override;
    std::optional<WindowID> window() override;
    std::optional<Rect> windowFrame() override;

  private:
    void redraw();
    void activated(QSystemTrayIcon::ActivationReason reason);
    void send(InputEventType type);

    QSystemTrayIcon tray_;
    std::unique_ptr<QMenu> menu_;
    StatusItemImage image_;
    double alpha_ = 1.0;
    std::vector<InputEventType> sendOn_;
    Action action_;
};

}  // namespace tavlo
