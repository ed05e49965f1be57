#include "backends/macos/MacKeyEventPoster.h"

#include <ApplicationServices/ApplicationServices.h>

#include "backends/macos/CFHandle.h"

namespace tavlo {

namespace {

CFHandle<CGEventRef> makeEvent(EventSourceState state, std::uint16_t keyCode, bool keyDown) {
    CFHandle<CGEventSourceRef> source(
        CGEventSourceCreate(static_cast<CGEventSourceStateID>(state)));
    if (!source) {
        return {};
    }
    return CFHandle<CGEventRef>(
        CGEventCreateKeyboardEvent(source.get(), static_cast<CGKeyCode>(keyCode), keyDown));
}

}  // namespace

std::optional<KeyboardEvent> MacKeyEventPoster::createKeyboardEvent(EventSourceState state,
                                                                    std::uint16_t keyCode,
                                                                    bool keyDown) {
    CFHandle<CGEventRef> event = makeEvent(state, keyCode, keyDown);
    if (!event) {
        return std::nullopt;
    }
    return KeyboardEvent{keyCode, keyDown,
                         static_cast<std::uint64_t>(CGEventGetFlags(event.get()))};
}

void MacKeyEventPoster::postToPid(const KeyboardEvent& event, std::int32_t pid) {
    CFHandle<CGEventRef> cgEvent =
        makeEvent(EventSourceState::hidSystem, event.keyCode, event.keyDown);
    if (!cgEvent) {
        return;
    }
    CGEventSetFlags(cgEvent.get(), static_cast<CGEventFlags>(event.flags));
    CGEventPostToPid(static_cast<pid_t>(pid), cgEvent.get());
}

}  // namespace tavlo
