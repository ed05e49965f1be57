// The program without a user interface (builds without Qt): the application
// runs on the system clock against a simulated Mac whose Accessibility trust
// is granted, logging to standard error. The settings are real: a file in the
// user's configuration folder, so a choice survives a restart.

#include <memory>

#include "backends/posix/FileDefaultsStore.h"
#include "backends/posix/UserDefaultsLocation.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimApplicationLoop.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/StderrLogSink.h"
#include "platform/Platform.h"
#include "programs/ApplicationMain.h"

namespace tavlo {

namespace {

// Installs the context with the simulated Mac's services and returns the loop.
std::shared_ptr<ApplicationLoop> startHeadlessProgram() {
    // First, while this is the only thread: the runtime's threads inherit the
    // loop's signal mask.
    auto loop = std::make_shared<SimApplicationLoop>();
    auto context = std::make_shared<Context>(Runtime::Mode::real);
    Context::install(context);
    context->log().add(std::make_shared<StderrLogSink>());
    context->log().setMinimumLevel(LogLevel::info);
    auto mac = std::make_shared<SimulatedMac>();
    mac->installInto(platform());
    mac->accessibility().setTrusted(true);
    platform().defaults = std::make_shared<FileDefaultsStore>(userDefaultsPath());
    context->set(mac);
    return loop;
}

}  // namespace

}  // namespace tavlo

int main(int argc, char** argv) {
    tavlo::runApplication(tavlo::startHeadlessProgram(), argc, argv);
}
