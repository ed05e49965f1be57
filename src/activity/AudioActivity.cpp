#include "activity/AudioActivity.h"

#include <mutex>
#include <optional>
#include <vector>

#include "base/Context.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "base/Timer.h"
#include "base/Weak.h"
#include "platform/AudioProcesses.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

AudioActivity::Services AudioActivity::Services::of(const Platform& platform) {
    return {*platform.audioProcesses, *platform.workspace};
}

std::shared_ptr<AudioActivity> AudioActivity::create(const Services& services) {
    return std::shared_ptr<AudioActivity>(new AudioActivity(services));
}

AudioActivity::AudioActivity(const Services& services)
    : services_(services), queue_(std::make_unique<SerialQueue>(queueLabel(".audio-activity"))) {}

AudioActivity::~AudioActivity() {
    if (timer_) {
        timer_->invalidate();
    }
}

void AudioActivity::startPolling() {
    TAVLO_CHECK_MAIN_THREAD("AudioActivity");
    stopPolling();
    poll();
    timer_ = Timer::scheduled(kPollInterval, kPollTolerance, Repeats::repeating,
                              weakly(shared_from_this(), [](AudioActivity& self) { self.poll(); }));
}

void AudioActivity::stopPolling() {
    TAVLO_CHECK_MAIN_THREAD("AudioActivity");
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

bool AudioActivity::isPolling() const {
    return timer_ != nullptr;
}

void AudioActivity::poll() {
    TAVLO_CHECK_MAIN_THREAD("AudioActivity");
    std::weak_ptr<AudioActivity> weak = weak_from_this();
    queue_->async([weak, services = services_] {
        std::set<std::string> observed = observe(services);
        MainQueue::shared().async([weak, observed = std::move(observed)] {
            if (auto self = weak.lock()) {
                self->publish(observed);
            }
        });
    });
}

void AudioActivity::publish(const std::set<std::string>& observed) {
    TAVLO_CHECK_MAIN_THREAD("AudioActivity");
    activeBundleIDs_.set(hold_.update(observed, now()));
}

std::set<std::string> AudioActivity::observe(const Services& services) {
    std::set<std::string> observed;
    for (const AudioProcess& process : services.audio.producingSound()) {
        if (process.bundleID) {
            observed.insert(*process.bundleID);
        }
        std::int32_t parent = process.responsibleProcessIdentifier;
        if (parent < 1 || parent == process.processIdentifier) {
            continue;
        }
        if (auto app = services.workspace.runningApplication(parent);
            app && !app->bundleIdentifier.empty()) {
            observed.insert(app->bundleIdentifier);
        }
    }
    return observed;
}

}  // namespace tavlo
