#include "backends/qt/QtNativeStyling.h"

#include <QPlatformSurfaceEvent>

#include "base/ThreadCheck.h"

namespace tavlo {

void QtNativeStyling::attach(QWindow& window, Style style) {
    TAVLO_CHECK_MAIN_THREAD("QtNativeStyling");
    // Made first, so its creation is styled once, here.
    window.create();
    auto* styling = new QtNativeStyling(window, std::move(style));
    styling->apply();
}

QtNativeStyling::QtNativeStyling(QWindow& window, Style style)
    : QObject(&window), window_(window), style_(std::move(style)) {
    TAVLO_CHECK_MAIN_THREAD("QtNativeStyling");
    window_.installEventFilter(this);
    // Once shown, too: Qt makes a native window anew while showing it.
    QObject::connect(&window_, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            apply();
        }
    });
}

void QtNativeStyling::apply() {
    TAVLO_CHECK_MAIN_THREAD("QtNativeStyling");
    style_(static_cast<std::uintptr_t>(window_.winId()));
}

bool QtNativeStyling::eventFilter(QObject* watched, QEvent* event) {
    TAVLO_CHECK_MAIN_THREAD("QtNativeStyling");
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
