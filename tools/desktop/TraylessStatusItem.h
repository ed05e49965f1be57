#pragma once

#include <memory>

#include "platform/StatusBarButton.h"
#include "platform/StatusItem.h"

namespace tavlo {

// A status item for a desktop without a system tray: nothing is drawn, and
// its button stands at a fixed spot at the top of the main screen, as a menu
// bar item would, so that the panel opens below it. A click comes only from
// performClick() (the control window's "Open panel"): it sends the action as
// a left-mouse-down, or opens the attached menu at that spot. The button's
// window is the one that clicks it, when given: a click there is a click on
// the item, which does not dismiss the panel first. Main thread.
class TraylessStatusItem final : public StatusItem,
                                 public StatusBarButton,
                                 public std::enable_shared_from_this<TraylessStatusItem> {
  public:
    explicit TraylessStatusItem(std::optional<WindowID> clickedFrom = std::nullopt)
        : clickedFrom_(clickedFrom) {}

    // StatusItem
    std::shared_ptr<StatusBarButton> button() override;
    void setMenu(std::optional<Menu> menu) override;

    // StatusBarButton
    void setImage(const StatusItemImage&) override {}
    void setAlphaValue(double) override {}
    void setHighlighted(bool) override {}
    void setAction(const std::vector<InputEventType>& sendOn, Action action) override;
    void performClick() override;
    std::optional<WindowID> window() override;
    std::optional<Rect> windowFrame() override;

  private:
    std::optional<WindowID> clickedFrom_;
    std::optional<Menu> menu_;
    std::vector<InputEventType> sendOn_;
    Action action_;
};

}  // namespace tavlo
