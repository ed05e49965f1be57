#pragma once

#include <memory>
#include <vector>

#include "platform/WindowFactory.h"
#include "platform/WindowID.h"

namespace tavlo {

class SimPanelWindow;
class SimTitledWindow;

// The simulated Mac's windows. Titled windows are SimTitledWindows, kept in
// the order they were made; panels are SimPanelWindows. Main thread.
class SimWindowFactory final : public WindowFactory {
  public:
    std::vector<std::shared_ptr<SimTitledWindow>> titledWindows() const { return titled_; }
    // The panels made, in order, and what each was given to show.
    std::vector<std::shared_ptr<SimPanelWindow>> panels() const { return panels_; }
    std::vector<WindowContent> panelContents() const { return panelContents_; }
    // The titled window made last that is on screen; null when none is.
    std::shared_ptr<SimTitledWindow> visibleTitledWindow() const;

    // WindowFactory
    std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                           const WindowContent& content) override;
    std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                   const WindowContent& content) override;

  private:
    std::vector<std::shared_ptr<SimTitledWindow>> titled_;
    std::vector<std::shared_ptr<SimPanelWindow>> panels_;
    std::vector<WindowContent> panelContents_;
    WindowID nextID_ = 1;
};

}  // namespace tavlo
