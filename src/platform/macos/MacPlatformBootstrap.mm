// The entry point's backend in Tavlo.app: the system clock, the unified log,
// every macOS service, and the shared application's loop.

#include <memory>

#include "base/Context.h"
#include "base/LogRouter.h"
#include "platform/Platform.h"
#include "platform/PlatformBootstrap.h"
#include "platform/macos/MacApplicationLoop.h"
#include "platform/macos/MacLogSink.h"
#include "platform/macos/MacPlatform.h"

namespace tavlo {

std::shared_ptr<ApplicationLoop> bootstrapPlatform(int /*argc*/, char** /*argv*/) {
    auto context = std::make_shared<Context>(Runtime::Mode::real);
    Context::install(context);
    context->log().add(std::make_shared<MacLogSink>());
    context->log().setMinimumLevel(LogLevel::debug);
    installMacPlatform(platform());
    return std::make_shared<MacApplicationLoop>();
}

}  // namespace tavlo
