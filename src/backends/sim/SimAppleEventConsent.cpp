#include "backends/sim/SimAppleEventConsent.h"

#include "backends/sim/SimLog.h"
#include "backends/sim/SimWorkspace.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"

namespace tavlo {

SimAppleEventConsent::SimAppleEventConsent(std::shared_ptr<SimWorkspace> workspace)
    : workspace_(std::move(workspace)) {}

void SimAppleEventConsent::setAnswer(const std::string& bundleID, std::int32_t code,
                                     WhenNotRunning whenNotRunning) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto& app = applications_[bundleID];
    app.code = code;
    app.whenNotRunning = whenNotRunning;
}

void SimAppleEventConsent::setNoDescriptor(const std::string& bundleID) {
    std::lock_guard<std::mutex> guard(mutex_);
    applications_[bundleID].noDescriptor = true;
}

void SimAppleEventConsent::setDelay(const std::string& bundleID, Duration delay) {
    std::lock_guard<std::mutex> guard(mutex_);
    applications_[bundleID].delay = delay;
}

void SimAppleEventConsent::setDelay(Duration delay) {
    std::lock_guard<std::mutex> guard(mutex_);
    delay_ = delay;
}

void SimAppleEventConsent::setPromptDecision(const std::string& bundleID, std::int32_t code) {
    std::lock_guard<std::mutex> guard(mutex_);
    applications_[bundleID].promptDecision = code;
}

std::optional<std::int32_t> SimAppleEventConsent::decision(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = applications_.find(bundleID);
    if (it == applications_.end() || it->second.code == kUndecided) {
        return std::nullopt;
    }
    return it->second.code;
}

int SimAppleEventConsent::questions(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = applications_.find(bundleID);
    return it == applications_.end() ? 0 : it->second.questions;
}

int SimAppleEventConsent::prompts(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = applications_.find(bundleID);
    return it == applications_.end() ? 0 : it->second.prompts;
}

std::optional<std::int32_t> SimAppleEventConsent::determinePermission(const std::string& bundleID,
                                                                      bool askUserIfNeeded) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAppleEventConsent::determinePermission");
    Duration delay{0};
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto& app = applications_[bundleID];
        ++app.questions;
        delay = app.delay.value_or(delay_);
    }
    if (delay > Duration::zero()) {
        // Nothing signals it: the wait is the system taking its time.
        Semaphore thinking(0);
        thinking.waitFor(delay);
    }
    bool running = workspace_->isRunning(bundleID);
    bool prompted = false;
    std::int32_t answer = kUndecided;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto& app = applications_[bundleID];
        if (app.noDescriptor) {
            return std::nullopt;
        }
        if (!running && app.whenNotRunning == WhenNotRunning::answerNotRunning) {
            return kNotRunning;
        }
        answer = app.code.value_or(kUndecided);
        if (askUserIfNeeded && answer == kUndecided && running) {
            answer = app.promptDecision.value_or(kGranted);
            app.code = answer;
            ++app.prompts;
            prompted = true;
        }
    }
    if (prompted) {
        simLog().info("Automation prompt for %{public}s answered %d", bundleID, answer);
    }
    return answer;
}

}  // namespace tavlo
