#include "backends/sim/SimSoftwareUpdater.h"

#include "backends/sim/SimLog.h"
#include "base/ThreadCheck.h"

namespace tavlo {

void SimSoftwareUpdater::setStartFails(bool fails) {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    startFails_ = fails;
}

bool SimSoftwareUpdater::isStarted() const {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    return started_;
}

int SimSoftwareUpdater::startCount() const {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    return starts_;
}

int SimSoftwareUpdater::checkCount() const {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    return checks_;
}

void SimSoftwareUpdater::presentUpdate(bool handledByFramework) {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::function<void(bool)> tell;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!started_) {
            return;
        }
        tell = delegate_.willHandleShowingUpdate;
    }
    simLog().info("updater shows an update");
    if (tell) {
        tell(handledByFramework);
    }
}

bool SimSoftwareUpdater::start(SoftwareUpdaterDelegate delegate) {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    ++starts_;
    if (started_ || startFails_) {
        return started_;
    }
    delegate_ = std::move(delegate);
    started_ = true;
    return true;
}

bool SimSoftwareUpdater::automaticallyChecksForUpdates() {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    return started_ && automaticChecks_;
}

void SimSoftwareUpdater::setAutomaticallyChecksForUpdates(bool enabled) {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    std::lock_guard<std::mutex> guard(mutex_);
    if (started_) {
        automaticChecks_ = enabled;
    }
}

void SimSoftwareUpdater::checkForUpdates() {
    TAVLO_CHECK_MAIN_THREAD("SimSoftwareUpdater");
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!started_) {
            return;
        }
        ++checks_;
    }
    simLog().info("updater checks for updates");
}

}  // namespace tavlo
