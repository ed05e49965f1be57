#include "platform/sim/SimApplicationLoop.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "base/Context.h"
#include "base/MainQueue.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

int SimApplicationLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) {
    (void)argc;
    (void)argv;
    // SIGINT and SIGTERM end the loop from a thread of their own, so no signal
    // handler ever touches the runtime.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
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
