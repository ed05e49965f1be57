#pragma once

#include <functional>
#include <memory>

// No Qt header here: a native backend starts the Qt interface through this
// without being compiled against Qt.

namespace tavlo {

class ApplicationLoop;
struct Platform;

// Makes the process's one QApplication and the loop that runs it (see
// QtApplicationLoop), which leaves the runtime's main queue to its caller: the
// caller pumps it from a main-queue observer. Call first, before any other
// thread starts (the loop blocks the stop signals); `argc` must outlive it.
std::shared_ptr<ApplicationLoop> makeQtApplicationLoop(int& argc, char** argv);

// The one way a program starts the Qt interface. In this order:
// - sets up the application (fonts) and makes the views' engine, which lives
//   as long as the process, as the windows it draws do;
// - installs the interface's services into `platform`: the status bar (the
//   system tray), the local event monitors, the screens, the reduce-motion
//   setting and the image decoder (which hands out the same picture for the
//   same bytes);
// - runs `native` (may be empty), whose services win over them: the program's
//   own backend, or a status bar of its own;
// - installs the windows drawn by the engine, styled by the native window
//   style `platform` ends up with, if any;
// - makes the views' theme follow the system's appearance (the palette's
//   lightness) and the reduce-motion setting `platform` ends up with, and,
//   where `platform` ends up with a native window style, leaves the views'
//   background clear over the style's material.
// Main thread, once, at start-up: after the QApplication exists
// (makeQtApplicationLoop() or a QtApplicationLoop), once a context is
// installed, and before the application's objects are made.
void installQtInterface(Platform& platform, const std::function<void(Platform&)>& native);

}  // namespace tavlo
