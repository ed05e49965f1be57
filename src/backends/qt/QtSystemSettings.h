#pragma once

#include "base/Signal.h"

namespace tavlo {

class QtTheme;
struct Platform;

// Makes `theme` follow the system's appearance (the palette's lightness) and
// `platform.reduceMotion` (set by then). Main thread, once the application
// exists; the returned connection keeps the theme following. Part of
// installQtInterface(); a program calls that instead.
[[nodiscard]] Connection followSystemSettings(Platform& platform, QtTheme& theme);

}  // namespace tavlo
