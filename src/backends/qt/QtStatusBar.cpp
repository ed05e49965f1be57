#include "backends/qt/QtStatusBar.h"

#include <QSystemTrayIcon>

#include "backends/qt/QtStatusItem.h"

namespace tavlo {

std::shared_ptr<StatusItem> QtStatusBar::makeStatusItem() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return nullptr;
    }
    return std::make_shared<QtStatusItem>();
}

}  // namespace tavlo
