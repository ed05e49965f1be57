#pragma once

#include <cstdint>

#include "platform/WindowContent.h"
#include "platform/WindowFactory.h"

namespace tavlo {

// What the native window system adds to a window that the interface backend
// made: on macOS, the panel's window settings and the translucent background,
// which the interface toolkit cannot express. `nativeView` is the platform
// handle of the window's top view (a Qt window's winId()); the window itself
// must exist by then. The interface backend styles each window once it has
// made its native window, and again before each showing, since the toolkit
// may have reset the settings or made a new native window: styling a window
// again is cheap and keeps its background. Absent from Platform where the
// toolkit's own windows are all there is. Main thread.
class NativeWindowStyle {
  public:
    virtual ~NativeWindowStyle() = default;
    // The drop-down panel of PanelWindow, at window `level`, on `content`'s
    // background with its corner radius and first-mouse choice.
    virtual void stylePanel(std::uintptr_t nativeView, int level, const WindowContent& content) = 0;
    // A titled window with `options`' title-bar choices on `content`'s background.
    virtual void styleTitledWindow(std::uintptr_t nativeView, const TitledWindowOptions& options,
                                   const WindowContent& content) = 0;
};

}  // namespace tavlo
