#include "backends/qt/QtStatusBar.h"

#include <QSystemTrayIcon>

#include "backends/qt/QtStatusItem.h"
#include "base/ThreadCheck.h"

namespace tavlo {

std::shared_ptr<StatusItem> QtStatusBar::makeStatusItem() {
    TAVLO_CHECK_MAIN_THREAD("QtStatusBar");
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return nullptr;
    }
    return std::make_shared<QtStatusItem>();
}

}  // namespace tavlo
