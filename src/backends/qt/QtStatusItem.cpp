#include "backends/qt/QtStatusItem.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <algorithm>

#include "backends/qt/QtMenus.h"
#include "backends/qt/QtScreenCoordinates.h"
#include "backends/qt/QtWindowIDs.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

constexpr int kIconPixels = 44;

QPixmap draw(const StatusItemImage& image, double alpha) {
    QString folder = image.source == StatusItemImage::Source::asset ? "assets" : "symbols";
    QFile file(":/tavlo/" + folder + "/" + QString::fromStdString(image.name) + ".svg");
    QPixmap pixmap(kIconPixels, kIconPixels);
    pixmap.fill(Qt::transparent);
    if (!file.open(QIODevice::ReadOnly)) {
        return pixmap;
    }
    // Template images take the menu bar's text colour; symbols too.
    QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QByteArray svg = file.readAll().replace("currentColor", ink.name().toUtf8());
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(alpha);
    renderer.render(&painter, QRectF(0, 0, kIconPixels, kIconPixels));
    return pixmap;
}

}  // namespace

QtStatusItem::QtStatusItem() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    QObject::connect(&tray_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
    tray_.show();
}

QtStatusItem::~QtStatusItem() {
    tray_.hide();
}

std::shared_ptr<StatusBarButton> QtStatusItem::button() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    return shared_from_this();
}

void QtStatusItem::setMenu(std::optional<Menu> menu) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    menu_ = menu ? QtMenus::make(*menu) : nullptr;
}

void QtStatusItem::setImage(const StatusItemImage& image) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    image_ = image;
    tray_.setToolTip(QString::fromStdString(image.accessibilityDescription));
    redraw();
}

void QtStatusItem::setAlphaValue(double alpha) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    alpha_ = alpha;
    redraw();
}

void QtStatusItem::setHighlighted(bool) {}

void QtStatusItem::setAction(const std::vector<InputEventType>& sendOn, Action action) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    sendOn_ = sendOn;
    action_ = std::move(action);
}

void QtStatusItem::performClick() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    if (menu_) {
        menu_->popup(QCursor::pos());
        return;
    }
    send(InputEventType::leftMouseDown);
}

std::optional<WindowID> QtStatusItem::window() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    return QtWindowIDs::kStatusItemWindow;
}

std::optional<Rect> QtStatusItem::windowFrame() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    QRect geometry = tray_.geometry();
    if (geometry.isEmpty()) {
        // A tray that keeps its icons' places to itself (a StatusNotifierItem
        // host): the panel opens at the pointer, which has just clicked the
        // icon. Placement keeps it inside the screen.
        return QtScreenCoordinates::toScreen(QRectF(QPointF(QCursor::pos()), QSizeF(1, 1)));
    }
    return QtScreenCoordinates::toScreen(QRectF(geometry));
}

void QtStatusItem::redraw() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    tray_.setIcon(QIcon(draw(image_, alpha_)));
}

void QtStatusItem::activated(QSystemTrayIcon::ActivationReason reason) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    if (reason == QSystemTrayIcon::Trigger) {
        send(InputEventType::leftMouseDown);
    } else if (reason == QSystemTrayIcon::Context) {
        send(InputEventType::rightMouseUp);
    }
}

void QtStatusItem::send(InputEventType type) {
    TAVLO_CHECK_MAIN_THREAD("QtStatusItem");
    if (!action_ || std::find(sendOn_.begin(), sendOn_.end(), type) == sendOn_.end()) {
        return;
    }
    InputEvent event;
    event.type = type;
    event.window = QtWindowIDs::kStatusItemWindow;
    action_(event);
}

}  // namespace tavlo
