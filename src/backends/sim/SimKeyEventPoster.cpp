#include "backends/sim/SimKeyEventPoster.h"

#include <cstdio>
#include <utility>

#include "backends/sim/SimLog.h"
#include "backends/sim/SimWorkspace.h"

namespace tavlo {

std::string SimKeyEventPoster::describeFlags(std::uint64_t flags) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(flags));
    return text;
}

SimKeyEventPoster::SimKeyEventPoster(std::shared_ptr<SimWorkspace> workspace)
    : workspace_(std::move(workspace)) {}

void SimKeyEventPoster::addListener(Listener listener) {
    std::lock_guard<std::mutex> guard(mutex_);
    listeners_.push_back(std::move(listener));
}

void SimKeyEventPoster::setSourceFlags(std::uint64_t flags) {
    std::lock_guard<std::mutex> guard(mutex_);
    sourceFlags_ = flags;
}

void SimKeyEventPoster::setCreationFailure(CreationFailure failure) {
    std::lock_guard<std::mutex> guard(mutex_);
    failure_ = failure;
}

std::vector<SimKeyEventPoster::PostedKeyEvent> SimKeyEventPoster::posted() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return posted_;
}

std::vector<EventSourceState> SimKeyEventPoster::sourceStates() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return sourceStates_;
}

std::vector<SimKeyEventPoster::PostedKeyEvent> SimKeyEventPoster::receivedBy(
    const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<PostedKeyEvent> out;
    for (const auto& event : posted_) {
        if (event.bundleID == bundleID) {
            out.push_back(event);
        }
    }
    return out;
}

void SimKeyEventPoster::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    posted_.clear();
    sourceStates_.clear();
}

std::optional<KeyboardEvent> SimKeyEventPoster::createKeyboardEvent(EventSourceState state,
                                                                    std::uint16_t keyCode,
                                                                    bool keyDown) {
    std::lock_guard<std::mutex> guard(mutex_);
    sourceStates_.push_back(state);
    bool fails =
        failure_ == CreationFailure::both ||
        (keyDown ? failure_ == CreationFailure::keyDown : failure_ == CreationFailure::keyUp);
    if (fails) {
        return std::nullopt;
    }
    return KeyboardEvent{keyCode, keyDown, sourceFlags_};
}

void SimKeyEventPoster::postToPid(const KeyboardEvent& event, std::int32_t pid) {
    auto receiver = workspace_->runningApplication(pid);
    PostedKeyEvent record{event.keyCode,
                          event.keyDown,
                          event.flags,
                          pid,
                          receiver ? receiver->bundleIdentifier : std::string(),
                          receiver ? receiver->localizedName : std::string()};
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        posted_.push_back(record);
        listeners = listeners_;
    }
    const char* phase = event.keyDown ? "down" : "up";
    if (receiver) {
        simLog().info("%{public}s received key %d %{public}s flags %{public}s", record.application,
                      record.keyCode, phase, describeFlags(record.flags));
    } else {
        simLog().info("key %d %{public}s flags %{public}s to pid %d: no such process",
                      record.keyCode, phase, describeFlags(record.flags), pid);
    }
    for (const auto& listener : listeners) {
        listener(record);
    }
}

}  // namespace tavlo
