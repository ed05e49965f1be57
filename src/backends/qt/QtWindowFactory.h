#pragma once

#include "backends/qt/QtUiEngine.h"
#include "platform/WindowFactory.h"

namespace tavlo {

// Makes Qt Quick windows whose content is a QtHostedView. Main thread; the
// engine outlives the factory and its windows.
class QtWindowFactory final : public WindowFactory {
  public:
    explicit QtWindowFactory(QtUiEngine& ui) : ui_(ui) {}

    std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                           const WindowContent& content) override;
    std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                   const WindowContent& content) override;

  private:
    QtUiEngine& ui_;
};

}  // namespace tavlo
