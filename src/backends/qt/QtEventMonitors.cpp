#include "backends/qt/QtEventMonitors.h"

#include <QCoreApplication>
#include <QWindow>

#include <algorithm>

#include "backends/qt/QtInputEvents.h"
#include "base/ThreadCheck.h"

namespace tavlo {

QtEventMonitors::QtEventMonitors() {
    TAVLO_CHECK_MAIN_THREAD("QtEventMonitors");
    QCoreApplication::instance()->installEventFilter(this);
}

QtEventMonitors::~QtEventMonitors() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

EventMonitors::Token QtEventMonitors::addLocalMonitor(const std::vector<InputEventType>& types,
                                                      LocalHandler handler) {
    TAVLO_CHECK_MAIN_THREAD("QtEventMonitors");
    Token token = nextToken_++;
    monitors_[token] = Monitor{types, std::move(handler)};
    return token;
}

std::optional<EventMonitors::Token> QtEventMonitors::addGlobalMonitor(
    const std::vector<InputEventType>&, GlobalHandler) {
    TAVLO_CHECK_MAIN_THREAD("QtEventMonitors");
    return std::nullopt;
}

void QtEventMonitors::removeMonitor(Token token) {
    TAVLO_CHECK_MAIN_THREAD("QtEventMonitors");
    monitors_.erase(token);
}

bool QtEventMonitors::eventFilter(QObject* watched, QEvent* event) {
    TAVLO_CHECK_MAIN_THREAD("QtEventMonitors");
    // Events reach the window first, then its items: look at them once.
    // An open menu (a popup window) tracks its own mouse and keys, as the
    // system's menus do: its events reach no monitor, so choosing an item is
    // no click outside the panel.
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr || window->type() == Qt::Popup || monitors_.empty()) {
        return false;
    }
    auto input = QtInputEvents::translate(*event, window);
    if (!input) {
        return false;
    }
    // A handler may remove monitors: walk a copy of the tokens.
    std::vector<Token> tokens;
    for (const auto& [token, monitor] : monitors_) {
        tokens.push_back(token);
    }
    for (Token token : tokens) {
        auto found = monitors_.find(token);
        if (found == monitors_.end()) {
            continue;
        }
        const auto& types = found->second.types;
        if (std::find(types.begin(), types.end(), input->type) == types.end()) {
            continue;
        }
        LocalHandler handler = found->second.handler;
        if (handler(*input) == MonitorDisposition::swallow) {
            return true;
        }
    }
    return false;
}

}  // namespace tavlo
