#include "platform/qt/QtTitledWindow.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>

#include "platform/qt/QtTheme.h"
#include "platform/qt/QtUiEngine.h"

namespace tavlo {

QtTitledWindow::QtTitledWindow(QtUiEngine& ui, const QString& title, Size contentSize,
                               const QByteArray& rootQml, QQmlContext* context)
    : window_(std::make_unique<QQuickWindow>()), context_(context) {
    window_->setTitle(title);
    window_->setColor(ui.theme().dark() ? QColor(0x1E, 0x1E, 0x22) : QColor(0xF4, 0xF4, 0xF6));
    QQmlComponent component(&ui.engine());
    component.setData(rootQml, QUrl(QStringLiteral("qrc:/tavlo/TitledWindow.qml")));
    root_.reset(component.create(context_.get()));
    if (auto* item = qobject_cast<QQuickItem*>(root_.get())) {
        item->setParentItem(window_->contentItem());
    } else {
        std::fprintf(stderr, "tavlo: a window's view did not load: %s\n",
                     qPrintable(component.errorString()));
    }
    setContentSize(contentSize);
    // The system's close button: QQuickWindow hides itself after `closing`.
    QObject::connect(window_.get(), &QWindow::visibleChanged, [this](bool visible) {
        if (!visible && !closing_) {
            willClose();
        }
    });
}

QtTitledWindow::~QtTitledWindow() {
    if (auto* item = qobject_cast<QQuickItem*>(root_.get())) {
        item->setParentItem(nullptr);
    }
    root_.reset();
}

void QtTitledWindow::setContentSize(Size size) {
    QSize pixels(qRound(size.width), qRound(size.height));
    window_->setMinimumSize(pixels);
    window_->setMaximumSize(pixels);
    window_->resize(pixels);
    if (auto* item = qobject_cast<QQuickItem*>(root_.get())) {
        item->setSize(QSizeF(size.width, size.height));
    }
}

void QtTitledWindow::center() {
    QScreen* screen =
        window_->screen() != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect available = screen->availableGeometry();
    // A little above the middle, as the system places such windows.
    int x = available.x() + (available.width() - window_->width()) / 2;
    int y = available.y() + (available.height() - window_->height()) / 3;
    window_->setPosition(x, y);
}

void QtTitledWindow::makeKeyAndOrderFront() {
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void QtTitledWindow::orderFrontRegardless() {
    window_->show();
    window_->raise();
}

void QtTitledWindow::close() {
    if (!window_->isVisible() || closing_) {
        return;
    }
    willClose();
}

void QtTitledWindow::willClose() {
    closing_ = true;
    // The handler may release this window's owner, and the window with it:
    // hide first, then call out last.
    window_->hide();
    std::function<void()> handler = onWillClose_;
    if (handler) {
        handler();
    }
    closing_ = false;
}

}  // namespace tavlo
