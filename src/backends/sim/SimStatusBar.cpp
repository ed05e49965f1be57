#include "backends/sim/SimStatusBar.h"

#include <algorithm>

#include "base/ThreadCheck.h"

namespace tavlo {

void SimStatusItem::click(InputEventType type) {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    if (menu_) {
        performClick();
        return;
    }
    if (action_ && std::find(sendOn_.begin(), sendOn_.end(), type) != sendOn_.end()) {
        InputEvent event;
        event.type = type;
        event.window = kWindow;
        action_(event);
    }
}

void SimStatusItem::closeMenu() {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    if (!shownMenu_) {
        return;
    }
    Menu closed = std::move(*shownMenu_);
    shownMenu_.reset();
    if (closed.onClose) {
        closed.onClose();
    }
}

void SimStatusItem::setImage(const StatusItemImage& image) {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    image_ = image;
    ++imageChanges_;
}

void SimStatusItem::setAction(const std::vector<InputEventType>& sendOn, Action action) {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    sendOn_ = sendOn;
    action_ = std::move(action);
}

void SimStatusItem::performClick() {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    if (menu_) {
        shownMenu_ = menu_;
    } else {
        click(InputEventType::leftMouseDown);
    }
}

std::optional<WindowID> SimStatusItem::window() {
    TAVLO_CHECK_MAIN_THREAD("SimStatusItem");
    return frame_ ? std::optional<WindowID>(kWindow) : std::nullopt;
}

std::shared_ptr<StatusItem> SimStatusBar::makeStatusItem() {
    TAVLO_CHECK_MAIN_THREAD("SimStatusBar");
    last_ = std::make_shared<SimStatusItem>();
    return last_;
}

}  // namespace tavlo
