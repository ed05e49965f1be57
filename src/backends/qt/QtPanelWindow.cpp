#include "backends/qt/QtPanelWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "backends/qt/QtInputEvents.h"
#include "backends/qt/QtScreenCoordinates.h"
#include "backends/qt/QtWindowIDs.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
constexpr std::uint64_t kKeyEquivalentModifiers = ModifierFlags::kCommand | ModifierFlags::kShift |
                                                  ModifierFlags::kControl | ModifierFlags::kOption;
}

class QtPanelWindow::Window final : public QQuickWindow {
  public:
    std::function<void()> onCancel;
    std::function<void()> onResignKey;
    std::function<bool(const InputEvent&)> keyEquivalent;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        auto input = QtInputEvents::translate(*event, this);
        if (input && (input->modifierFlags & kKeyEquivalentModifiers) != 0 && keyEquivalent &&
            keyEquivalent(*input)) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape && onCancel) {
            event->accept();
            onCancel();
            return;
        }
        QQuickWindow::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QQuickWindow::focusOutEvent(event);
        // A menu the panel opens (the gear's) takes the focus while it is up;
        // the panel stays key under it, as a panel does under its own menu.
        QWindow* next = QGuiApplication::focusWindow();
        if (next && next->type() == Qt::Popup) {
            return;
        }
        if (isVisible() && onResignKey) {
            onResignKey();
        }
    }
};

QtPanelWindow::QtPanelWindow(QtUiEngine& ui, const Rect& contentRect, const WindowContent& content)
    : window_(std::make_unique<Window>()) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window_->setColor(Qt::transparent);
    // Never drawn (the window has no frame); names it for window lists and
    // accessibility tools.
    window_->setTitle(QStringLiteral("Tavlo panel"));
    id_ = QtWindowIDs::idOf(*window_);
    window_->setGeometry(QtScreenCoordinates::toQt(contentRect).toRect());

    content_ = std::make_unique<QtHostedContent>(ui, *window_, content);
}

QtPanelWindow::~QtPanelWindow() {
    if (animation_) {
        animation_->stop();
    }
    content_.reset();
}

QQuickWindow& QtPanelWindow::window() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    return *window_;
}

bool QtPanelWindow::isVisible() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    return window_->isVisible();
}

Rect QtPanelWindow::frame() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    return QtScreenCoordinates::toScreen(QRectF(window_->geometry()));
}

void QtPanelWindow::setFrame(const Rect& frame, bool display) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    if (animation_ && animation_->state() == QAbstractAnimation::Running) {
        animation_->stop();
    }
    window_->setGeometry(QtScreenCoordinates::toQt(frame).toRect());
    if (display) {
        window_->update();
    }
}

void QtPanelWindow::animateFrame(const Rect& frame, Duration duration,
                                 std::function<void()> completion) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    if (animation_ && animation_->state() == QAbstractAnimation::Running) {
        animation_->stop();  // its finished handler runs the earlier completion
    }
    // QWindow has no geometry property to animate: each step sets it.
    animation_ = std::make_unique<QVariantAnimation>();
    animation_->setDuration(static_cast<int>(toSeconds(duration) * 1000));
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->setStartValue(window_->geometry());
    animation_->setEndValue(QtScreenCoordinates::toQt(frame).toRect());
    QObject::connect(
        animation_.get(), &QVariantAnimation::valueChanged, window_.get(),
        [window = window_.get()](const QVariant& value) { window->setGeometry(value.toRect()); });
    auto done = std::make_shared<bool>(false);
    auto finish = [completion = std::move(completion), done] {
        if (!*done) {
            *done = true;
            if (completion) {
                completion();
            }
        }
    };
    QObject::connect(animation_.get(), &QAbstractAnimation::finished, finish);
    QObject::connect(animation_.get(), &QAbstractAnimation::stateChanged,
                     [finish](QAbstractAnimation::State state, QAbstractAnimation::State) {
                         if (state == QAbstractAnimation::Stopped) {
                             finish();
                         }
                     });
    animation_->start();
}

void QtPanelWindow::makeKeyAndOrderFront() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void QtPanelWindow::orderOut() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->hide();
}

// The window system draws the shadow from the window's shape afresh.
void QtPanelWindow::invalidateShadow() {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->update();
}

void QtPanelWindow::setOnCancel(std::function<void()> handler) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->onCancel = std::move(handler);
}

void QtPanelWindow::setOnResignKey(std::function<void()> handler) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->onResignKey = std::move(handler);
}

void QtPanelWindow::setKeyEquivalentHandler(std::function<bool(const InputEvent&)> handler) {
    TAVLO_CHECK_MAIN_THREAD("QtPanelWindow");
    window_->keyEquivalent = std::move(handler);
}

}  // namespace tavlo
