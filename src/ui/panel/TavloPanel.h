#pragma once

#include <functional>
#include <memory>

#include "base/Signal.h"
#include "platform/Geometry.h"
#include "platform/WindowContent.h"

namespace tavlo {

class ApplicationShell;
class PanelWindow;
class WindowFactory;

// The drop-down panel window: a borderless, non-activating panel at the
// pop-up menu level, made hidden at `contentRect`. Escape emits `cancelled`;
// Command-Q (exactly Command, the character "q") asks the application to
// terminate. Main thread. Services: the window factory that makes the window
// and the application shell that terminates, both required.
class TavloPanel {
  public:
    TavloPanel(const Rect& contentRect, const WindowContent& content, WindowFactory& windows,
               ApplicationShell& shell);
    TavloPanel(const TavloPanel&) = delete;
    TavloPanel& operator=(const TavloPanel&) = delete;

    Signal<>& cancelled() { return cancelled_; }

    PanelWindow& window() { return *window_; }

  private:
    std::shared_ptr<PanelWindow> window_;
    Signal<> cancelled_;
};

}  // namespace tavlo
