#include "backends/sim/SimLoginItems.h"

#include "backends/sim/SimLog.h"

namespace tavlo {

void SimLoginItems::setStatus(LoginItemStatus status) {
    std::lock_guard<std::mutex> guard(mutex_);
    status_ = status;
}

void SimLoginItems::setRegisterOutcome(Outcome outcome) {
    std::lock_guard<std::mutex> guard(mutex_);
    registerOutcome_ = outcome;
}

void SimLoginItems::setUnregisterOutcome(Outcome outcome) {
    std::lock_guard<std::mutex> guard(mutex_);
    unregisterOutcome_ = outcome;
}

int SimLoginItems::registerCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return registers_;
}

int SimLoginItems::unregisterCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return unregisters_;
}

int SimLoginItems::settingsOpenCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return settingsOpens_;
}

LoginItemStatus SimLoginItems::status() {
    std::lock_guard<std::mutex> guard(mutex_);
    return status_;
}

bool SimLoginItems::registerMainApp(std::string& error) {
    std::lock_guard<std::mutex> guard(mutex_);
    ++registers_;
    switch (registerOutcome_) {
        case Outcome::succeeds:
            status_ = LoginItemStatus::enabled;
            simLog().info("login item registered");
            return true;
        case Outcome::needsApproval:
            status_ = LoginItemStatus::requiresApproval;
            error = kNeedsApproval;
            simLog().info("login item registration needs approval");
            return false;
        case Outcome::fails:
            break;
    }
    error = kFailure;
    simLog().info("login item registration failed");
    return false;
}

bool SimLoginItems::unregisterMainApp(std::string& error) {
    std::lock_guard<std::mutex> guard(mutex_);
    ++unregisters_;
    if (unregisterOutcome_ == Outcome::succeeds) {
        status_ = LoginItemStatus::notRegistered;
        simLog().info("login item unregistered");
        return true;
    }
    error = kFailure;
    simLog().info("login item unregistration failed");
    return false;
}

void SimLoginItems::openSystemSettingsLoginItems() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++settingsOpens_;
    }
    simLog().info("opened System Settings: Login Items");
}

}  // namespace tavlo
