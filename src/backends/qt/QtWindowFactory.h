#pragma once

#include <memory>
#include <utility>

#include "backends/qt/QtUiEngine.h"
#include "platform/WindowFactory.h"

namespace tavlo {

class NativeWindowStyle;

// Makes Qt Quick windows whose content is a QtHostedView. Main thread; the
// engine outlives the factory and its windows.
//
// The native window style is optional (null where the system has none); with
// one, each window is handed to it once Qt has made its native window.
class QtWindowFactory final : public WindowFactory {
  public:
    QtWindowFactory(QtUiEngine& ui, std::shared_ptr<NativeWindowStyle> style)
        : ui_(ui), style_(std::move(style)) {}

    std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                           const WindowContent& content) override;
    std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                   const WindowContent& content) override;

  private:
    QtUiEngine& ui_;
    const std::shared_ptr<NativeWindowStyle> style_;
};

}  // namespace tavlo
