#include "control/ScriptingBridgeController.h"

#include <string_view>
#include <utility>

#include "control/RunningPlayer.h"
#include "permissions/AutomationPermission.h"
#include "platform/ScriptingBridge.h"

namespace tavlo {

namespace {

// The players' command selectors (the lower-case p of "playpause" is theirs).
const std::string kPlayPause = "playpause";
const std::string kNextTrack = "nextTrack";
const std::string kPreviousTrack = "previousTrack";

// Two seconds at 60 ticks a second.
constexpr int kReplyTimeoutTicks = 120;

constexpr std::string_view kDenied = "Automation denied for %{public}s; skipping send";
constexpr std::string_view kInitFailed = "SBApplication init failed for %{public}s";
constexpr std::string_view kEventFailed = "Apple Event to %{public}s failed: %{public}s";
constexpr std::string_view kSent = "Sent command to %{public}s";

}  // namespace

ScriptingBridgeController::ScriptingBridgeController(TargetApp targetApp, Services services)
    : targetApp_(std::move(targetApp)), services_(services) {}

void ScriptingBridgeController::playPause() {
    send(kPlayPause);
}

void ScriptingBridgeController::nextTrack() {
    send(kNextTrack);
}

void ScriptingBridgeController::previousTrack() {
    send(kPreviousTrack);
}

void ScriptingBridgeController::send(const std::string& selector) {
    if (!runningPlayerForCommand(services_.workspace, targetApp_, log_)) {
        return;
    }
    std::optional<AutomationStatus> status =
        AutomationPermission::cachedStatus(targetApp_.bundleID);
    if (status == AutomationStatus::denied) {
        log_.info(kDenied, targetApp_.displayName);
        return;
    }
    auto application = services_.scriptingBridge.application(targetApp_.bundleID);
    if (!application) {
        log_.error(kInitFailed, targetApp_.bundleID);
        return;
    }
    application->setTimeout(kReplyTimeoutTicks);
    if (application->respondsTo(selector)) {
        application->send(selector);
    }
    if (auto error = application->lastError()) {
        log_.error(kEventFailed, targetApp_.displayName, *error);
    } else {
        log_.info(kSent, targetApp_.displayName);
    }
    if (status != AutomationStatus::granted) {
        AutomationPermission::invalidate(targetApp_.bundleID);
    }
}

}  // namespace tavlo
