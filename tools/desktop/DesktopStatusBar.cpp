#include "DesktopStatusBar.h"

#include "TraylessStatusItem.h"
#include "backends/qt/QtStatusBar.h"
#include "platform/StatusItem.h"

namespace tavlo {

std::shared_ptr<StatusItem> DesktopStatusBar::makeStatusItem() {
    std::shared_ptr<StatusItem> item = QtStatusBar().makeStatusItem();
    if (!item) {
        item = std::make_shared<TraylessStatusItem>(clickingWindow_);
    }
    item_ = item;
    return item;
}

std::shared_ptr<StatusBarButton> DesktopStatusBar::button() const {
    auto item = item_.lock();
    return item ? item->button() : nullptr;
}

}  // namespace tavlo
