#include "backends/qt/QtTitledWindow.h"

#include <QScreen>

#include "backends/qt/QtScreenCoordinates.h"
#include "base/ThreadCheck.h"

namespace tavlo {

class QtTitledWindow::Window final : public QQuickWindow {
  public:
    std::function<void()> onWillClose;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (onWillClose) {
            onWillClose();
        }
        QQuickWindow::closeEvent(event);
    }
};

QtTitledWindow::QtTitledWindow(QtUiEngine& ui, const TitledWindowOptions& options,
                               const WindowContent& content)
    : window_(std::make_unique<Window>()) {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    // Its own hints only: a title bar (and a close button), never a
    // maximise button; the content is laid out for one size.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (options.closable) {
        flags |= Qt::WindowCloseButtonHint;
    }
    window_->setFlags(flags);
    // The title names the window to the window manager and task switchers
    // even where it is not drawn, as on the Mac.
    window_->setTitle(QString::fromStdString(options.title));
    window_->setColor(Qt::transparent);
    QRect geometry = QtScreenCoordinates::toQt(options.contentRect).toRect();
    keepSize(geometry.size());
    window_->setGeometry(geometry);
    content_ = std::make_unique<QtHostedContent>(ui, *window_, content);
}

QtTitledWindow::~QtTitledWindow() {
    content_.reset();
}

QQuickWindow& QtTitledWindow::window() {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    return *window_;
}

void QtTitledWindow::setContentSize(Size size) {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    QRect geometry = window_->geometry();
    keepSize(QSize(qRound(size.width), qRound(size.height)));
    window_->setGeometry(geometry.x(), geometry.y(), qRound(size.width), qRound(size.height));
}

void QtTitledWindow::keepSize(QSize size) {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    // As small as it is large: the window manager neither resizes nor
    // maximises it.
    window_->setMinimumSize(size);
    window_->setMaximumSize(size);
}

void QtTitledWindow::center() {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    QScreen* screen = window_->screen();
    if (screen == nullptr) {
        return;
    }
    QRect available = screen->availableGeometry();
    QRect geometry = window_->geometry();
    // A little above the middle, as the platform places a centred window.
    int x = available.x() + (available.width() - geometry.width()) / 2;
    int y = available.y() + (available.height() - geometry.height()) / 3;
    window_->setPosition(x, y);
}

void QtTitledWindow::makeKeyAndOrderFront() {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void QtTitledWindow::orderFrontRegardless() {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    window_->show();
    window_->raise();
}

void QtTitledWindow::close() {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    if (window_->isVisible()) {
        window_->close();
    }
}

void QtTitledWindow::setOnWillClose(std::function<void()> handler) {
    TAVLO_CHECK_MAIN_THREAD("QtTitledWindow");
    window_->onWillClose = std::move(handler);
}

}  // namespace tavlo
