// The program's entry point: the delegate, held for the life of the process,
// and the platform's application loop. Nothing else happens before the loop.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AppDelegate.h"
#include "platform/ApplicationLoop.h"
#include "platform/PlatformBootstrap.h"

namespace {
std::shared_ptr<tavlo::AppDelegate> gDelegate;
}  // namespace

int main(int argc, char** argv) {
    std::shared_ptr<tavlo::ApplicationLoop> loop = tavlo::bootstrapPlatform(argc, argv);
    gDelegate = std::make_shared<tavlo::AppDelegate>();
    int status = loop->run(gDelegate, argc, argv);
    // Nothing is released before the process ends: the tap thread and the
    // queues may still hold on to what the delegate owns.
    std::fflush(nullptr);
    std::_Exit(status);
}
