#include "backends/sim/SimPanelWindow.h"

#include "base/ThreadCheck.h"

namespace tavlo {

void SimPanelWindow::pressEscape() {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    if (visible_ && onCancel_) {
        onCancel_();
    }
}

bool SimPanelWindow::pressKeyEquivalent(const InputEvent& event) {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    return keyEquivalent_ ? keyEquivalent_(event) : false;
}

void SimPanelWindow::resignKey() {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    if (visible_ && onResignKey_) {
        onResignKey_();
    }
}

void SimPanelWindow::setFrame(const Rect& frame, bool) {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    frame_ = frame;
    ++frameChanges_;
}

void SimPanelWindow::animateFrame(const Rect& frame, Duration, std::function<void()> completion) {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    frame_ = frame;
    ++frameChanges_;
    ++animated_;
    if (completion) {
        completion();
    }
}

void SimPanelWindow::makeKeyAndOrderFront() {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    visible_ = true;
    ++fronts_;
}

void SimPanelWindow::orderOut() {
    TAVLO_CHECK_MAIN_THREAD("SimPanelWindow");
    visible_ = false;
    ++outs_;
}

}  // namespace tavlo
