#include "programs/ApplicationMain.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AppDelegate.h"
#include "platform/ApplicationLoop.h"
#include "platform/Platform.h"

namespace tavlo {

namespace {
std::shared_ptr<AppDelegate> gDelegate;
}  // namespace

void runApplication(const std::shared_ptr<ApplicationLoop>& loop, int argc, char** argv) {
    gDelegate = std::make_shared<AppDelegate>(platform());
    int status = loop->run(gDelegate, argc, argv);
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tavlo
