#pragma once

#include <signal.h>

#include <memory>

#include "platform/ApplicationLoop.h"

class QApplication;

namespace tavlo {

// Qt's event loop as the application loop, until the application terminates
// or the process is asked to stop (SIGINT, SIGTERM), which ends it with
// status 0; closing the last window does not end it. The runtime's main queue is run from it
// whenever something is posted to it (a main-queue observer), or, where the owner pumps it itself
// with an observer of its own, not at all.
//
// Making the loop blocks those two signals in the calling thread, and so in
// every thread started from it afterwards; make it before any other thread.
class QtApplicationLoop final : public ApplicationLoop {
  public:
    enum class MainQueue { pumpedOnPost, pumpedByOwner };

    // Blocks the stop signals, then makes the process's one QApplication
    // from the arguments (`argc` must outlive the loop).
    QtApplicationLoop(int& argc, char** argv, MainQueue mainQueue = MainQueue::pumpedOnPost);
    ~QtApplicationLoop() override;
    QApplication& application() { return *application_; }
    int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) override;

  private:
    std::unique_ptr<QApplication> application_;
    sigset_t stopSignals_;
    MainQueue mainQueue_;
};

}  // namespace tavlo
