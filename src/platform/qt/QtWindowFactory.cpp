#include "platform/qt/QtWindowFactory.h"

#include "platform/qt/QtPanelWindow.h"
#include "platform/qt/QtTitledWindow.h"

namespace tavlo {

// Qt has no window levels; the panel stays on top of other windows instead.
std::shared_ptr<PanelWindow> QtWindowFactory::makePanel(const Rect& contentRect, int,
                                                        const WindowContent& content) {
    return std::make_shared<QtPanelWindow>(ui_, contentRect, content);
}

std::shared_ptr<TitledWindow> QtWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                const WindowContent& content) {
    return std::make_shared<QtTitledWindow>(ui_, options, content);
}

}  // namespace tavlo
