#pragma once

#include "platform/NativeWindowStyle.h"

namespace tavlo {

// The panel and titled-window settings on the NSWindow behind a toolkit's
// view (winId() -> NSView -> window).
//
// A panel becomes borderless with full-size content, non-activating when the
// window is an NSPanel (and then floating), at the given level, moving to
// the active space, out of window cycling, auxiliary in full-screen spaces,
// transparent with a shadow, kept when the application deactivates or the
// window closes, and not movable. With acceptsFirstMouse the toolkit's view
// takes the first click into the inactive panel (its class is given a
// subclass that says so, for this view only).
//
// The toolkit's view stays the window's content view, since the toolkit
// shows, moves and resizes the window only through it. The background goes
// behind it, in the window's frame view, at its size: the glass effect
// (NSGlassEffectView, looked up at run time, so only on systems that have it)
// for the glass choice where there is one; else a menu-material
// NSVisualEffectView blending behind the window, always active, masked to
// the corner radius by a tiling mask image.
//
// Styling the same window again restores what the toolkit reset and leaves
// the background as it is; a window the toolkit made anew is styled afresh.
// Main thread.
class MacWindowStyle final : public NativeWindowStyle {
  public:
    void stylePanel(std::uintptr_t nativeView, int level, const WindowContent& content) override;
    void styleTitledWindow(std::uintptr_t nativeView, const TitledWindowOptions& options,
                           const WindowContent& content) override;
};

}  // namespace tavlo
