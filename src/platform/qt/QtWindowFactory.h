#pragma once

#include <memory>

#include "platform/WindowFactory.h"

namespace tavlo {

class QtUiEngine;

// This application's windows on Qt Quick. A titled window shows the view
// tree it is given (the onboarding view) on its glass background; panels
// come from `panels` until the panel's own window is drawn here. Main thread.
class QtWindowFactory final : public WindowFactory {
  public:
    QtWindowFactory(QtUiEngine& ui, std::shared_ptr<WindowFactory> panels);

    std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                           const WindowContent& content) override;
    // Aborts with a message for a view tree it does not know.
    std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                   const WindowContent& content) override;

  private:
    QtUiEngine& ui_;
    std::shared_ptr<WindowFactory> panels_;
};

}  // namespace tavlo
