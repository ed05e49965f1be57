// Tavlo.app: the Qt interface's windows on the shared application, driven by
// Qt's loop, with the system clock, the unified log and every macOS service
// over the interface's own.

#include <memory>
#include <utility>

#include "backends/macos/MacApplicationLoop.h"
#include "backends/macos/MacLogSink.h"
#include "backends/macos/MacPlatform.h"
#include "backends/qt/QtInterface.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "platform/Platform.h"
#include "programs/ApplicationMain.h"

namespace tavlo {

namespace {

// Installs the context with its services and returns the loop.
std::shared_ptr<ApplicationLoop> startMacApplication(int argc, char** argv) {
    // First, while this is the only thread: every later thread inherits the
    // loop's signal mask. Qt keeps `argc` for the life of the application.
    static int qtArgc = argc;
    std::shared_ptr<ApplicationLoop> qtLoop = makeQtApplicationLoop(qtArgc, argv);

    auto context = std::make_shared<Context>(Runtime::Mode::real);
    Context::install(context);
    context->log().add(std::make_shared<MacLogSink>());
    // What the unified log shows by default: no debug lines, which every poll
    // would add for as long as the program runs.
    context->log().setMinimumLevel(LogLevel::info);
    installQtInterface(platform(), [](Platform& services) { installMacPlatform(services); });
    return std::make_shared<MacApplicationLoop>(std::move(qtLoop));
}

}  // namespace

}  // namespace tavlo

int main(int argc, char** argv) {
    tavlo::runApplication(tavlo::startMacApplication(argc, argv), argc, argv);
}
