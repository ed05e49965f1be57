#pragma once

#include <functional>

#include "platform/Geometry.h"

namespace tavlo {

// An ordinary window with a title bar and a close button (the onboarding
// window). Kept for its owner's life; closing only hides it. Main thread.
class TitledWindow {
  public:
    virtual ~TitledWindow() = default;

    // Sets the size of the content area, keeping the top-left corner.
    virtual void setContentSize(Size size) = 0;
    // Centres the window on its screen, a little above the middle.
    virtual void center() = 0;
    // Makes the window key and orders it in front of this application's windows.
    virtual void makeKeyAndOrderFront() = 0;
    // Orders the window in front of every application's windows, even while
    // this application is not active.
    virtual void orderFrontRegardless() = 0;
    // Closes the window; the will-close handler runs first. Nothing when the
    // window is already closed.
    virtual void close() = 0;
    // Called on the main thread when the window is about to close, whether
    // by close() or by the user's close button.
    virtual void setOnWillClose(std::function<void()> handler) = 0;
};

}  // namespace tavlo
