#pragma once

#include <functional>
#include <memory>

#include "base/Signal.h"
#include "platform/Geometry.h"
#include "platform/WindowContent.h"

namespace tavlo {

class PanelWindow;

// The drop-down panel window: a borderless, non-activating panel at the
// pop-up menu level, made hidden at `contentRect`. Escape emits `cancelled`;
// Command-Q (exactly Command, the character "q") asks the application to
// terminate. Main thread.
class TavloPanel {
  public:
    TavloPanel(const Rect& contentRect, const WindowContent& content);
    TavloPanel(const TavloPanel&) = delete;
    TavloPanel& operator=(const TavloPanel&) = delete;

    Signal<>& cancelled() { return cancelled_; }

    PanelWindow& window() { return *window_; }

  private:
    std::shared_ptr<PanelWindow> window_;
    Signal<> cancelled_;
};

}  // namespace tavlo
