#include "backends/sim/SimTitledWindow.h"

#include <utility>

#include "backends/sim/SimLog.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
constexpr const char* kShown = "window shown: %{public}s";
constexpr const char* kClosed = "window closed: %{public}s";
}  // namespace

SimTitledWindow::SimTitledWindow(TitledWindowOptions options, WindowContent content)
    : options_(std::move(options)),
      content_(std::move(content)),
      contentSize_(options_.contentRect.size) {}

void SimTitledWindow::show() {
    TAVLO_CHECK_MAIN_THREAD("SimTitledWindow");
    ++frontOrderings_;
    if (!visible_) {
        visible_ = true;
        simLog().info(kShown, options_.title);
    }
}

void SimTitledWindow::makeKeyAndOrderFront() {
    TAVLO_CHECK_MAIN_THREAD("SimTitledWindow");
    show();
}

void SimTitledWindow::orderFrontRegardless() {
    TAVLO_CHECK_MAIN_THREAD("SimTitledWindow");
    show();
}

void SimTitledWindow::close() {
    TAVLO_CHECK_MAIN_THREAD("SimTitledWindow");
    if (!visible_) {
        return;
    }
    // The handler may release the window's owner; keep what we still use.
    std::function<void()> handler = onWillClose_;
    std::string title = options_.title;
    visible_ = false;
    if (handler) {
        handler();
    }
    simLog().info(kClosed, title);
}

}  // namespace tavlo
