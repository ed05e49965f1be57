#include "backends/sim/SimApplicationLoop.h"

#include <pthread.h>

#include <thread>

#include "base/Context.h"
#include "base/MainQueue.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

SimApplicationLoop::SimApplicationLoop() {
    sigemptyset(&stopSignals_);
    sigaddset(&stopSignals_, SIGINT);
    sigaddset(&stopSignals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals_, nullptr);
}

int SimApplicationLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) {
    (void)argc;
    (void)argv;
    // SIGINT and SIGTERM end the loop from a thread of their own, so no signal
    // handler ever touches the runtime.
    sigset_t stopSignals = stopSignals_;
    Runtime* rt = &runtime();
    std::thread([stopSignals, rt] {
        int received = 0;
        sigwait(&stopSignals, &received);
        rt->quitMainLoop();
    }).detach();

    MainQueue::shared().async([delegate] { delegate->applicationDidFinishLaunching(); });
    rt->runMainLoop();
    return 0;
}

}  // namespace tavlo
