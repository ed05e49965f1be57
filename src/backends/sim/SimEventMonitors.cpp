#include "backends/sim/SimEventMonitors.h"

#include <algorithm>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
bool wants(const std::vector<InputEventType>& types, InputEventType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}
}  // namespace

bool SimEventMonitors::sendLocal(const InputEvent& event) {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    std::vector<Token> tokens;
    for (const auto& [token, monitor] : monitors_) {
        tokens.push_back(token);
    }
    for (Token token : tokens) {
        auto it = monitors_.find(token);
        if (it == monitors_.end() || !it->second.local || !wants(it->second.types, event.type)) {
            continue;
        }
        LocalHandler handler = it->second.local;
        if (handler(event) == MonitorDisposition::swallow) {
            return true;
        }
    }
    return false;
}

void SimEventMonitors::sendGlobal(const InputEvent& event) {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    std::vector<Token> tokens;
    for (const auto& [token, monitor] : monitors_) {
        tokens.push_back(token);
    }
    for (Token token : tokens) {
        auto it = monitors_.find(token);
        if (it == monitors_.end() || !it->second.global || !wants(it->second.types, event.type)) {
            continue;
        }
        GlobalHandler handler = it->second.global;
        handler(event);
    }
}

int SimEventMonitors::localCount() const {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    return static_cast<int>(std::count_if(monitors_.begin(), monitors_.end(),
                                          [](const auto& m) { return bool(m.second.local); }));
}

int SimEventMonitors::globalCount() const {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    return static_cast<int>(std::count_if(monitors_.begin(), monitors_.end(),
                                          [](const auto& m) { return bool(m.second.global); }));
}

EventMonitors::Token SimEventMonitors::addLocalMonitor(const std::vector<InputEventType>& types,
                                                       LocalHandler handler) {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    Token token = next_++;
    monitors_[token] = Monitor{types, std::move(handler), nullptr};
    return token;
}

std::optional<EventMonitors::Token> SimEventMonitors::addGlobalMonitor(
    const std::vector<InputEventType>& types, GlobalHandler handler) {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    Token token = next_++;
    monitors_[token] = Monitor{types, nullptr, std::move(handler)};
    return token;
}

void SimEventMonitors::removeMonitor(Token token) {
    TAVLO_CHECK_MAIN_THREAD("SimEventMonitors");
    monitors_.erase(token);
}

}  // namespace tavlo
