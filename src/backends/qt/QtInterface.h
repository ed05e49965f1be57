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

// Sets up the application (fonts) and the views' engine, installs the Qt
// interface's services into `platform` (windows, event monitors, screens,
// the status bar, reduce motion, image decoding), then runs `native`, whose
// services win over them, and makes the views' theme follow the system's
// appearance and the reduce-motion setting `platform` ends up with; with a
// native window style the views' background is left clear over its material. The
// engine lives as long as the process. Main thread, once, after
// makeQtApplicationLoop() and once a context is installed.
void installQtInterface(Platform& platform, const std::function<void(Platform&)>& native);

}  // namespace tavlo
