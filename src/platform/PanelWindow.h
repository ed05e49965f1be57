#pragma once

#include <functional>

#include "base/Clock.h"
#include "platform/Geometry.h"
#include "platform/InputEvent.h"
#include "platform/WindowID.h"

namespace tavlo {

// A borderless drop-down panel: floats above other windows at its level,
// joins the active space, stays out of window cycling, has a shadow, does not
// hide when the application deactivates, cannot be moved by the user, and
// becomes key without becoming main or activating the application. Kept for
// its owner's life; ordering it out only hides it. Main thread.
class PanelWindow {
  public:
    virtual ~PanelWindow() = default;

    virtual WindowID id() const = 0;
    // Whether the panel is on screen.
    virtual bool isVisible() = 0;
    // The frame in screen coordinates.
    virtual Rect frame() = 0;
    // Moves and resizes at once; redraws now when `display`.
    virtual void setFrame(const Rect& frame, bool display) = 0;
    // Moves and resizes over `duration` with an ease-out curve, redrawing as
    // it goes; `completion` runs on the main thread at the end, also when a
    // later frame change cuts the animation short.
    virtual void animateFrame(const Rect& frame, Duration duration,
                              std::function<void()> completion) = 0;
    // Makes the panel key and orders it in front, without activating the
    // application.
    virtual void makeKeyAndOrderFront() = 0;
    // Hides the panel; nothing when it is hidden.
    virtual void orderOut() = 0;
    // Recomputes the shadow for the current content and frame.
    virtual void invalidateShadow() = 0;

    // Called on Escape (the cancel operation) while the panel is key.
    virtual void setOnCancel(std::function<void()> handler) = 0;
    // Called when the panel stops being the key window.
    virtual void setOnResignKey(std::function<void()> handler) = 0;
    // Offered each key-down with a modifier before the panel's controls see
    // it; returning true consumes it.
    virtual void setKeyEquivalentHandler(std::function<bool(const InputEvent&)> handler) = 0;
};

}  // namespace tavlo
