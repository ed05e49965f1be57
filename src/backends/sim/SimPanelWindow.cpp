#include "backends/sim/SimPanelWindow.h"

namespace tavlo {

void SimPanelWindow::pressEscape() {
    if (visible_ && onCancel_) {
        onCancel_();
    }
}

bool SimPanelWindow::pressKeyEquivalent(const InputEvent& event) {
    return keyEquivalent_ ? keyEquivalent_(event) : false;
}

void SimPanelWindow::resignKey() {
    if (visible_ && onResignKey_) {
        onResignKey_();
    }
}

void SimPanelWindow::setFrame(const Rect& frame, bool) {
    frame_ = frame;
    ++frameChanges_;
}

void SimPanelWindow::animateFrame(const Rect& frame, Duration, std::function<void()> completion) {
    frame_ = frame;
    ++frameChanges_;
    ++animated_;
    if (completion) {
        completion();
    }
}

void SimPanelWindow::makeKeyAndOrderFront() {
    visible_ = true;
    ++fronts_;
}

void SimPanelWindow::orderOut() {
    visible_ = false;
    ++outs_;
}

}  // namespace tavlo
