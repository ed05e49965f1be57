#pragma once

// Application-kit events as the core's input events, for the backend's
// Objective-C++ sources only.
#ifndef __OBJC__
#error "MacInputEvents.h is for Objective-C++ sources"
#endif

#import <AppKit/AppKit.h>

#include <optional>

#include "backends/macos/MacConversions.h"
#include "platform/InputEvent.h"

namespace tavlo::mac {

inline std::optional<InputEventType> toInputEventType(NSEventType type) {
    switch (type) {
        case NSEventTypeLeftMouseDown:
            return InputEventType::leftMouseDown;
        case NSEventTypeLeftMouseUp:
            return InputEventType::leftMouseUp;
        case NSEventTypeRightMouseDown:
            return InputEventType::rightMouseDown;
        case NSEventTypeRightMouseUp:
            return InputEventType::rightMouseUp;
        case NSEventTypeKeyDown:
            return InputEventType::keyDown;
        default:
            return std::nullopt;
    }
}

inline NSEventMask toEventMask(InputEventType type) {
    switch (type) {
        case InputEventType::leftMouseDown:
            return NSEventMaskLeftMouseDown;
        case InputEventType::leftMouseUp:
            return NSEventMaskLeftMouseUp;
        case InputEventType::rightMouseDown:
            return NSEventMaskRightMouseDown;
        case InputEventType::rightMouseUp:
            return NSEventMaskRightMouseUp;
        case InputEventType::keyDown:
            return NSEventMaskKeyDown;
    }
    return 0;
}

// None for kinds of events the core has no name for. The window is left
// unset: which of this application's windows an event belongs to is the
// caller's knowledge.
inline std::optional<InputEvent> toInputEvent(NSEvent* event) {
    if (event == nil) {
        return std::nullopt;
    }
    std::optional<InputEventType> type = toInputEventType(event.type);
    if (!type) {
        return std::nullopt;
    }
    InputEvent input;
    input.type = *type;
    input.modifierFlags = static_cast<std::uint64_t>(event.modifierFlags);
    if (*type == InputEventType::keyDown) {
        input.keyCode = static_cast<std::uint16_t>(event.keyCode);
        input.charactersIgnoringModifiers = toString(event.charactersIgnoringModifiers);
    }
    return input;
}

}  // namespace tavlo::mac
