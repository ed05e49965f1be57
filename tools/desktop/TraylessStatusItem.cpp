#include "TraylessStatusItem.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "backends/qt/QtMenus.h"
#include "backends/qt/QtScreenCoordinates.h"
#include "backends/qt/QtWindowIDs.h"

namespace tavlo {

namespace {

// Where the missing menu bar item stands: a menu bar's height at the top of
// the main screen, a little left of the middle (the control window keeps to
// the right edge).
constexpr int kItemWidth = 24;
constexpr int kItemHeight = 24;
constexpr double kItemCentre = 0.42;

QRect itemGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    QRect area = screen->geometry();
    int x = area.left() + static_cast<int>(area.width() * kItemCentre) - kItemWidth / 2;
    return QRect(x, area.top(), kItemWidth, kItemHeight);
}

}  // namespace

std::shared_ptr<StatusBarButton> TraylessStatusItem::button() {
    return shared_from_this();
}

void TraylessStatusItem::setMenu(std::optional<Menu> menu) {
    menu_ = std::move(menu);
}

void TraylessStatusItem::setAction(const std::vector<InputEventType>& sendOn, Action action) {
    sendOn_ = sendOn;
    action_ = std::move(action);
}

void TraylessStatusItem::performClick() {
    if (menu_) {
        QtMenus::popUp(*menu_, itemGeometry().bottomLeft());
        return;
    }
    if (!action_ ||
        std::find(sendOn_.begin(), sendOn_.end(), InputEventType::leftMouseDown) == sendOn_.end()) {
        return;
    }
    InputEvent event;
    event.type = InputEventType::leftMouseDown;
    event.window = window();
    action_(event);
}

std::optional<WindowID> TraylessStatusItem::window() {
    return clickedFrom_ ? clickedFrom_ : QtWindowIDs::kStatusItemWindow;
}

std::optional<Rect> TraylessStatusItem::windowFrame() {
    QRect geometry = itemGeometry();
    if (geometry.isEmpty()) {
        return std::nullopt;
    }
    return QtScreenCoordinates::toScreen(QRectF(geometry));
}

}  // namespace tavlo
