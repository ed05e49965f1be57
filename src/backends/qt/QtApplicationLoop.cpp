#include "backends/qt/QtApplicationLoop.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include <pthread.h>

#include <atomic>
#include <memory>
#include <thread>

#include "base/Context.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

QtApplicationLoop::QtApplicationLoop(int& argc, char** argv, MainQueue mainQueue)
    : mainQueue_(mainQueue) {
    sigemptyset(&stopSignals_);
    sigaddset(&stopSignals_, SIGINT);
    sigaddset(&stopSignals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals_, nullptr);
    application_ = std::make_unique<QApplication>(argc, argv);
    // The status item is no window: closing the last one (onboarding, the
    // panel) must not end an application that lives in the menu bar or tray.
    application_->setQuitOnLastWindowClosed(false);
}

QtApplicationLoop::~QtApplicationLoop() = default;

int QtApplicationLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int /*argc*/,
                           char** /*argv*/) {
    // A stop signal ends the loop from a thread of its own: no handler ever
    // touches Qt or the runtime.
    sigset_t stopSignals = stopSignals_;
    QApplication* app = application_.get();
    std::thread([stopSignals, app] {
        int received = 0;
        sigwait(&stopSignals, &received);
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }).detach();

    Runtime* rt = &runtime();
    if (mainQueue_ == MainQueue::pumpedOnPost) {
        // One pump at a time is queued to Qt's loop; a post after the pump
        // began queues the next. Nothing runs while nothing is posted.
        auto queued = std::make_shared<std::atomic<bool>>(false);
        rt->setMainQueueObserver([rt, app, queued] {
            if (queued->exchange(true)) {
                return;
            }
            QMetaObject::invokeMethod(
                app,
                [rt, queued] {
                    queued->store(false);
                    rt->runUntilIdle();
                },
                Qt::QueuedConnection);
        });
        // What was posted before the observer existed.
        rt->postMain([] {});
    }
    QTimer::singleShot(0, [delegate] { delegate->applicationDidFinishLaunching(); });
    app->exec();
    if (mainQueue_ == MainQueue::pumpedOnPost) {
        rt->setMainQueueObserver(nullptr);
    }
    return 0;
}

}  // namespace tavlo
