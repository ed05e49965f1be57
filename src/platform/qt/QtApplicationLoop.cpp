#include "platform/qt/QtApplicationLoop.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include <pthread.h>

#include <thread>

#include "base/Context.h"
#include "platform/ApplicationDelegate.h"

namespace tavlo {

namespace {
// How often the runtime's main queue is run from Qt's loop.
constexpr int kPumpMilliseconds = 4;
}  // namespace

QtApplicationLoop::QtApplicationLoop(int& argc, char** argv, MainQueue mainQueue)
    : mainQueue_(mainQueue) {
    sigemptyset(&stopSignals_);
    sigaddset(&stopSignals_, SIGINT);
    sigaddset(&stopSignals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals_, nullptr);
    application_ = std::make_unique<QApplication>(argc, argv);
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
    QTimer pump;
    if (mainQueue_ == MainQueue::pumpedOnTimer) {
        QObject::connect(&pump, &QTimer::timeout, [rt] { rt->runUntilIdle(); });
        pump.start(kPumpMilliseconds);
    }
    QTimer::singleShot(0, [delegate] { delegate->applicationDidFinishLaunching(); });
    app->exec();
    return 0;
}

}  // namespace tavlo
