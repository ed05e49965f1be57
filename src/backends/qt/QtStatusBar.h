#pragma once

#include "platform/StatusBar.h"

namespace tavlo {

// The system tray as the status bar: each item is a tray icon. None when the
// desktop has no tray. Main thread.
class QtStatusBar final : public StatusBar {
  public:
    std::shared_ptr<StatusItem> makeStatusItem() override;
};

}  // namespace tavlo
