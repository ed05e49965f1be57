#include "backends/sim/SimScriptingBridge.h"

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimLog.h"
#include "backends/sim/SimWorkspace.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

constexpr int kTicksPerSecond = 60;
constexpr const char* kTimedOut = "AppleEvent timed out.";

// One scripting object: a handle on the bridge's player for a bundle identifier.
class SimScriptableApplication final : public ScriptableApplication {
  public:
    SimScriptableApplication(std::shared_ptr<SimScriptingBridge> bridge, std::string bundleID)
        : bridge_(std::move(bridge)), bundleID_(std::move(bundleID)) {}

    void setTimeout(int ticks) override { timeoutTicks_ = ticks; }
    bool respondsTo(const std::string& member) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::respondsTo");
        return bridge_->respondsTo(bundleID_, member);
    }
    void send(const std::string& selector) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::send");
        lastError_ = bridge_->deliver(bundleID_, selector, timeoutTicks_);
    }
    std::optional<Json> property(const std::string& path) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::property");
        lastError_.reset();
        if (bridge_->isUnresponsive(bundleID_)) {
            // No reply comes: the reader waits out its timeout.
            Semaphore reply(0);
            reply.waitFor(seconds(static_cast<double>(timeoutTicks_) / kTicksPerSecond));
            lastError_ = kTimedOut;
            return std::nullopt;
        }
        return bridge_->property(bundleID_, path);
    }
    std::optional<std::string> lastError() override { return lastError_; }

  private:
    std::shared_ptr<SimScriptingBridge> bridge_;
    std::string bundleID_;
    // The platform's default reply timeout, about a minute.
    int timeoutTicks_ = 3600;
    std::optional<std::string> lastError_;
};

}  // namespace

SimScriptingBridge::SimScriptingBridge(std::shared_ptr<SimWorkspace> workspace,
                                       std::shared_ptr<SimAppleEventConsent> consent)
    : workspace_(std::move(workspace)), consent_(std::move(consent)) {}

void SimScriptingBridge::refuse(const std::string& bundleID, const std::string& member) {
    std::lock_guard<std::mutex> guard(mutex_);
    players_[bundleID].refused.insert(member);
}

void SimScriptingBridge::failEvents(const std::string& bundleID, const std::string& selector,
                                    const std::string& errorText) {
    std::lock_guard<std::mutex> guard(mutex_);
    players_[bundleID].failures[selector] = errorText;
}

void SimScriptingBridge::setUnresponsive(const std::string& bundleID, bool unresponsive) {
    std::lock_guard<std::mutex> guard(mutex_);
    players_[bundleID].unresponsive = unresponsive;
}

bool SimScriptingBridge::isUnresponsive(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = players_.find(bundleID);
    return it != players_.end() && it->second.unresponsive;
}

void SimScriptingBridge::setProperty(const std::string& bundleID, const std::string& path,
                                     Json value) {
    std::lock_guard<std::mutex> guard(mutex_);
    players_[bundleID].properties[path] = std::move(value);
}

void SimScriptingBridge::setCreationFails(const std::string& bundleID, bool fails) {
    std::lock_guard<std::mutex> guard(mutex_);
    players_[bundleID].creationFails = fails;
}

std::vector<SimScriptingBridge::ReceivedAppleEvent> SimScriptingBridge::received() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return received_;
}

std::vector<SimScriptingBridge::ReceivedAppleEvent> SimScriptingBridge::receivedBy(
    const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<ReceivedAppleEvent> out;
    for (const auto& event : received_) {
        if (event.bundleID == bundleID) {
            out.push_back(event);
        }
    }
    return out;
}

void SimScriptingBridge::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    received_.clear();
}

void SimScriptingBridge::addListener(Listener listener) {
    std::lock_guard<std::mutex> guard(mutex_);
    listeners_.push_back(std::move(listener));
}

std::shared_ptr<ScriptableApplication> SimScriptingBridge::application(
    const std::string& bundleID) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = players_.find(bundleID);
        if (it != players_.end() && it->second.creationFails) {
            return nullptr;
        }
    }
    if (!workspace_->isInstalled(bundleID) && !workspace_->isRunning(bundleID)) {
        return nullptr;
    }
    return std::make_shared<SimScriptableApplication>(shared_from_this(), bundleID);
}

bool SimScriptingBridge::respondsTo(const std::string& bundleID, const std::string& member) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = players_.find(bundleID);
    return it == players_.end() || it->second.refused.count(member) == 0;
}

std::optional<std::string> SimScriptingBridge::deliver(const std::string& bundleID,
                                                       const std::string& selector,
                                                       int timeoutTicks) {
    if (!workspace_->isRunning(bundleID)) {
        workspace_->launch(bundleID);
    }
    auto running = workspace_->runningApplications(bundleID);
    std::string name = running.empty() ? bundleID : running.front().localizedName;
    if (consent_->decision(bundleID) == SimAppleEventConsent::kDenied) {
        simLog().info("Apple Event %{public}s to %{public}s not permitted (%d)", selector, name,
                      SimAppleEventConsent::kDenied);
        return "Not authorized to send Apple events to " + name + ".";
    }

    bool unresponsive = false;
    std::optional<std::string> error;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        const Player& player = players_[bundleID];
        unresponsive = player.unresponsive;
        if (auto it = player.failures.find(selector); it != player.failures.end()) {
            error = it->second;
        } else if (auto all = player.failures.find(""); all != player.failures.end()) {
            error = all->second;
        }
    }
    if (unresponsive) {
        // No reply comes: the sender waits out its timeout.
        Semaphore reply(0);
        reply.waitFor(seconds(static_cast<double>(timeoutTicks) / kTicksPerSecond));
        error = kTimedOut;
    }
    ReceivedAppleEvent record{bundleID, name, selector, timeoutTicks, error};
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        received_.push_back(record);
        listeners = listeners_;
    }
    if (error) {
        simLog().info("%{public}s received Apple Event %{public}s and failed: %{public}s", name,
                      selector, *error);
    } else {
        simLog().info("%{public}s received Apple Event %{public}s", name, selector);
    }
    for (const auto& listener : listeners) {
        listener(record);
    }
    return error;
}

std::optional<Json> SimScriptingBridge::property(const std::string& bundleID,
                                                 const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = players_.find(bundleID);
    if (it == players_.end()) {
        return std::nullopt;
    }
    auto value = it->second.properties.find(path);
    if (value == it->second.properties.end()) {
        return std::nullopt;
    }
    return value->second;
}

}  // namespace tavlo
