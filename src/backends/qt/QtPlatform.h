#pragma once

#include <memory>

#include "backends/qt/QtUiEngine.h"
#include "base/Signal.h"

namespace tavlo {

struct Platform;

// Installs the interface's services into `platform`: the status bar (the
// system tray), windows drawn by `ui`, the local event monitors, the screens,
// the reduce-motion setting and the image decoder (which hands out the same
// picture for the same bytes). Main thread, once the application exists.
void installQtServices(Platform& platform, QtUiEngine& ui);

// Makes `theme` follow the system's appearance (the palette's lightness) and
// `platform.reduceMotion` (set by then). Main thread, once the application
// exists; the returned connection keeps the theme following.
[[nodiscard]] Connection followSystemSettings(Platform& platform, QtTheme& theme);

// Both of the above: the interface's services, and `ui`'s theme following them.
[[nodiscard]] Connection installQtPlatform(Platform& platform, QtUiEngine& ui);

}  // namespace tavlo
