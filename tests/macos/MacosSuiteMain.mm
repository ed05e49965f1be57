// The macOS-only suite: what the compile check cannot show, run on a Mac
// with a window server. The tests run inside the application loop the
// bundle runs (Qt's loop driving NSApplication, the macOS services over the
// Qt interface), started the way the bundle starts it; the process ends with
// the suite's status.
//
// Run as `tavlo-macos-tests --post-distributed <name>` it only posts that
// distributed notification and ends: the other process a test needs.

#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "backends/macos/MacApplicationLoop.h"
#include "backends/macos/MacPlatform.h"
#include "backends/qt/QtInterface.h"
#include "base/Context.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Platform.h"

namespace {

constexpr const char* kPostDistributed = "--post-distributed";

// Posted as the system posts its notices: without asking for immediate
// delivery, so whether a suspended observer gets it at once is the
// observer's own choice.
int postDistributed(const char* name) {
    @autoreleasepool {
        [[NSDistributedNotificationCenter defaultCenter]
            postNotificationName:[NSString stringWithUTF8String:name]
                          object:nil
                        userInfo:nil
              deliverImmediately:NO];
    }
    return 0;
}

class SuiteDelegate final : public tavlo::ApplicationDelegate {
  public:
    void applicationDidFinishLaunching() override {
        int status = RUN_ALL_TESTS();
        std::fflush(nullptr);
        std::_Exit(status);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kPostDistributed) == 0) {
        return postDistributed(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    static int qtArgc = argc;
    std::shared_ptr<tavlo::ApplicationLoop> qtLoop = tavlo::makeQtApplicationLoop(qtArgc, argv);
    auto context = std::make_shared<tavlo::Context>(tavlo::Runtime::Mode::real);
    tavlo::Context::install(context);
    tavlo::installQtInterface(
        tavlo::platform(), [](tavlo::Platform& services) { tavlo::installMacPlatform(services); });
    tavlo::MacApplicationLoop loop(std::move(qtLoop));
    return loop.run(std::make_shared<SuiteDelegate>(), argc, argv);
}
