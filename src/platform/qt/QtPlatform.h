#pragma once

#include <memory>

#include "base/Signal.h"
#include "platform/qt/QtUiEngine.h"

namespace tavlo {

struct Platform;

// Installs the interface's services into `platform`: the status bar (the
// system tray), windows drawn by `ui`, the local event monitors, the screens
// and the reduce-motion setting; the theme follows the system's appearance
// (the palette's lightness) and that setting. Main thread, once the
// application exists; the returned connection keeps the theme following.
[[nodiscard]] Connection installQtPlatform(Platform& platform, QtUiEngine& ui);

}  // namespace tavlo
