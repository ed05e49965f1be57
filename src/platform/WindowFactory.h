#pragma once

#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/WindowContent.h"

namespace tavlo {

class PanelWindow;
class TitledWindow;

// How a titled window looks and behaves.
struct TitledWindowOptions {
    Rect contentRect;
    std::string title;
    bool closable = true;
    // The content extends under a transparent title bar that shows no title.
    bool fullSizeContentView = false;
    bool titleHidden = false;
    bool movableByWindowBackground = false;
};

// Makes this application's windows. Main thread.
class WindowFactory {
  public:
    // The level of pop-up menus, which the panel floats at.
    static constexpr int kPopUpMenuWindowLevel = 101;
    virtual ~WindowFactory() = default;

    // A hidden drop-down panel (see PanelWindow) at `contentRect`, at window
    // `level`, showing `content`. Never null.
    virtual std::shared_ptr<PanelWindow> makePanel(const Rect& contentRect, int level,
                                                   const WindowContent& content) = 0;
    // A hidden titled window showing `content`. Never null.
    virtual std::shared_ptr<TitledWindow> makeTitledWindow(const TitledWindowOptions& options,
                                                           const WindowContent& content) = 0;
};

}  // namespace tavlo
