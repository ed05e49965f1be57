#include "backends/macos/MacEventMonitors.h"

#import <AppKit/AppKit.h>

#include <map>

#include "backends/macos/MacInputEvents.h"

namespace tavlo {

// This class's tokens name both kinds: a local one maps to the toolkit's
// token, a global one to the system's monitor object.
struct MacEventMonitors::Monitors {
    std::shared_ptr<EventMonitors> local;
    std::map<Token, Token> locals;
    std::map<Token, id> globals;
    Token lastToken = 0;
};

MacEventMonitors::MacEventMonitors(std::shared_ptr<EventMonitors> local)
    : monitors_(std::make_unique<Monitors>()) {
    monitors_->local = std::move(local);
}

MacEventMonitors::~MacEventMonitors() {
    for (const auto& [token, monitor] : monitors_->globals) {
        [NSEvent removeMonitor:monitor];
    }
    for (const auto& [token, local] : monitors_->locals) {
        monitors_->local->removeMonitor(local);
    }
}

EventMonitors::Token MacEventMonitors::addLocalMonitor(const std::vector<InputEventType>& types,
                                                       LocalHandler handler) {
    Token token = ++monitors_->lastToken;
    monitors_->locals.emplace(token, monitors_->local->addLocalMonitor(types, std::move(handler)));
    return token;
}

std::optional<EventMonitors::Token> MacEventMonitors::addGlobalMonitor(
    const std::vector<InputEventType>& types, GlobalHandler handler) {
    NSEventMask mask = 0;
    for (InputEventType type : types) {
        mask |= mac::toEventMask(type);
    }
    if (mask == 0) {
        return std::nullopt;
    }
    auto shared = std::make_shared<GlobalHandler>(std::move(handler));
    id monitor = nil;
    @autoreleasepool {
        monitor = [NSEvent addGlobalMonitorForEventsMatchingMask:mask
                                                         handler:^(NSEvent* event) {
                                                           auto input = mac::toInputEvent(event);
                                                           if (input && *shared) {
                                                               (*shared)(*input);
                                                           }
                                                         }];
    }
    if (monitor == nil) {
        return std::nullopt;
    }
    Token token = ++monitors_->lastToken;
    monitors_->globals.emplace(token, monitor);
    return token;
}

void MacEventMonitors::removeMonitor(Token token) {
    if (auto global = monitors_->globals.find(token); global != monitors_->globals.end()) {
        [NSEvent removeMonitor:global->second];
        monitors_->globals.erase(global);
        return;
    }
    if (auto local = monitors_->locals.find(token); local != monitors_->locals.end()) {
        monitors_->local->removeMonitor(local->second);
        monitors_->locals.erase(local);
    }
}

}  // namespace tavlo
