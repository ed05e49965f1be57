#include "backends/sim/SimWindowFactory.h"

#include <utility>

#include "backends/sim/SimPanelWindow.h"
#include "backends/sim/SimTitledWindow.h"
#include "base/ThreadCheck.h"

namespace tavlo {

std::shared_ptr<SimTitledWindow> SimWindowFactory::visibleTitledWindow() const {
    TAVLO_CHECK_MAIN_THREAD("SimWindowFactory");
    for (auto it = titled_.rbegin(); it != titled_.rend(); ++it) {
        if ((*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

std::shared_ptr<PanelWindow> SimWindowFactory::makePanel(const Rect& contentRect, int /*level*/,
                                                         const WindowContent& content) {
    TAVLO_CHECK_MAIN_THREAD("SimWindowFactory");
    auto panel = std::make_shared<SimPanelWindow>(nextID_++, contentRect);
    panels_.push_back(panel);
    panelContents_.push_back(content);
    return panel;
}

std::shared_ptr<TitledWindow> SimWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                 const WindowContent& content) {
    TAVLO_CHECK_MAIN_THREAD("SimWindowFactory");
    auto window = std::make_shared<SimTitledWindow>(options, content);
    ++nextID_;
    titled_.push_back(window);
    return window;
}

}  // namespace tavlo
