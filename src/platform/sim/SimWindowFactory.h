#pragma once

#include <memory>
#include <vector>

#include "platform/WindowFactory.h"
#include "platform/WindowID.h"

namespace tavlo {

class SimTitledWindow;

// The simulated Mac's windows. Titled windows are SimTitledWindows, kept in
// the order they were made; a panel is a plain record of its frame and
// visibility. Main thread.
class SimWindowFactory final : public WindowFactory {
  public:
    std::vector<std::shared_ptr<SimTitledWindow>> titledWindows() const { return titled_; }
    // The titled window made last that is on screen; null when none is.
    std::shared_ptr<SimTitledWindow> visibleTitledWindow() const;

    // WindowFactory
    std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                           const WindowContent& content) override;
    std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                   const WindowContent& content) override;

  private:
    std::vector<std::shared_ptr<SimTitledWindow>> titled_;
    WindowID nextID_ = 1;
};

}  // namespace tavlo
