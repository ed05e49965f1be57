#include "backends/qt/QtNativeStyling.h"

#include <QPlatformSurfaceEvent>

namespace tavlo {

void QtNativeStyling::attach(QWindow& window, Style style) {
    // Made first, so its creation is styled once, here.
    window.create();
    auto* styling = new QtNativeStyling(window, std::move(style));
    styling->apply();
}

QtNativeStyling::QtNativeStyling(QWindow& window, Style style)
    : QObject(&window), window_(window), style_(std::move(style)) {
    window_.installEventFilter(this);
    // Once shown, too: Qt makes a native window anew while showing it.
    QObject::connect(&window_, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            apply();
        }
    });
}

void QtNativeStyling::apply() {
    style_(static_cast<std::uintptr_t>(window_.winId()));
}

bool QtNativeStyling::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
                apply();
            }
            break;
        case QEvent::Show:
            apply();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tavlo
