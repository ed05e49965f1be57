#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/StatusBar.h"
#include "platform/StatusBarButton.h"
#include "platform/StatusItem.h"

namespace tavlo {

// A simulated status item and its button: remembers what it shows and lets a
// test click it. performClick() with a menu attached "opens" the menu: it is
// recorded as shown and stays until the test closes it. Main thread.
class SimStatusItem final : public StatusItem,
                            public StatusBarButton,
                            public std::enable_shared_from_this<SimStatusItem> {
  public:
    static constexpr WindowID kWindow = 900;

    // The user clicks: sends the action when the button sends on `type`,
    // with that event as the current one. A click while a menu is attached
    // opens the menu instead.
    void click(InputEventType type);
    // The user closes the open menu, choosing nothing.
    void closeMenu();

    const StatusItemImage& image() const { return image_; }
    double alphaValue() const { return alpha_; }
    bool isHighlighted() const { return highlighted_; }
    int imageChanges() const { return imageChanges_; }
    const std::optional<Menu>& menu() const { return menu_; }
    // The menu on screen, if one is open.
    const std::optional<Menu>& shownMenu() const { return shownMenu_; }
    const std::vector<InputEventType>& sendsOn() const { return sendOn_; }
    void setWindowFrame(std::optional<Rect> frame) { frame_ = frame; }

    std::shared_ptr<StatusBarButton> button() override { return shared_from_this(); }
    void setMenu(std::optional<Menu> menu) override { menu_ = std::move(menu); }
    void setImage(const StatusItemImage& image) override;
    void setAlphaValue(double alpha) override { alpha_ = alpha; }
    void setHighlighted(bool highlighted) override { highlighted_ = highlighted; }
    void setAction(const std::vector<InputEventType>& sendOn, Action action) override;
    void performClick() override;
    std::optional<WindowID> window() override;
    std::optional<Rect> windowFrame() override { return frame_; }

  private:
    StatusItemImage image_;
    int imageChanges_ = 0;
    double alpha_ = 1;
    bool highlighted_ = false;
    std::optional<Menu> menu_;
    std::optional<Menu> shownMenu_;
    std::vector<InputEventType> sendOn_;
    Action action_;
    std::optional<Rect> frame_ = Rect{{1000, 1080}, {30, 37}};
};

// Hands out SimStatusItems and keeps the last one for the test.
class SimStatusBar final : public StatusBar {
  public:
    std::shared_ptr<StatusItem> makeStatusItem() override;
    std::shared_ptr<SimStatusItem> lastItem() const { return last_; }

  private:
    std::shared_ptr<SimStatusItem> last_;
};

}  // namespace tavlo
