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
#include "platform/AudioProcessList.h"
#include "platform/OperatingSystem.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

namespace {

// Process objects exist from this system version on.
constexpr OperatingSystemVersion kProcessObjectsVersion{14, 4, 0};

const Logger& log() {
    static const Logger logger("audio-activity");
    return logger;
}

AudioPropertyAddress address(std::uint32_t selector) {
    return {selector, AudioConstants::kScopeGlobal, AudioConstants::kElementMain};
}

// The private responsibility function, looked up once per process.
struct ResponsibilityLookup {
    std::once_flag once;
    AudioProcessList::ResponsibilityFunction responsiblePid;
};

const AudioProcessList::ResponsibilityFunction& responsiblePid(AudioProcessList& audio) {
    auto& lookup = Context::current().get<ResponsibilityLookup>();
    std::call_once(lookup.once,
                   [&] { lookup.responsiblePid = audio.lookUpResponsibilityFunction(); });
    return lookup.responsiblePid;
}

std::vector<AudioObjectID> processObjects(AudioProcessList& audio) {
    const AudioPropertyAddress list = address(AudioConstants::kProcessObjectList);
    std::uint32_t size = 0;
    if (std::int32_t status = audio.getPropertyDataSize(AudioConstants::kSystemObject, list, size);
        status != 0) {
        log().error(AudioActivity::kListSizeFailed, status);
        return {};
    }
    std::vector<AudioObjectID> objects;
    if (std::int32_t status =
            audio.getObjectList(AudioConstants::kSystemObject, list, size, objects);
        status != 0) {
        log().error(AudioActivity::kListFailed, status);
        return {};
    }
    // Never more than the size asked for allows.
    if (objects.size() > size / sizeof(AudioObjectID)) {
        objects.resize(size / sizeof(AudioObjectID));
    }
    return objects;
}

// Adds the process's own identifier and its responsible application's.
void observeProcess(AudioProcessList& audio, Workspace& workspace, AudioObjectID object,
                    const AudioProcessList::ResponsibilityFunction& responsible,
                    std::set<std::string>& observed) {
    const AudioPropertyAddress running = address(AudioConstants::kProcessIsRunningOutput);
    if (audio.hasProperty(object, running)) {
        std::uint32_t value = 0;
        if (audio.getUInt32(object, running, value) != 0 || value == 0) {
            return;
        }
    }
    const AudioPropertyAddress bundle = address(AudioConstants::kProcessBundleID);
    if (audio.hasProperty(object, bundle)) {
        std::optional<std::string> bundleID;
        if (audio.getString(object, bundle, bundleID) != 0 || !bundleID || bundleID->empty()) {
            return;
        }
        observed.insert(*bundleID);
    }
    const AudioPropertyAddress pidAddress = address(AudioConstants::kProcessPID);
    if (!responsible || !audio.hasProperty(object, pidAddress)) {
        return;
    }
    std::int32_t pid = 0;
    if (audio.getInt32(object, pidAddress, pid) != 0) {
        return;
    }
    std::int32_t parent = responsible(pid);
    if (parent < 1 || parent == pid) {
        return;
    }
    if (auto app = workspace.runningApplication(parent); app && !app->bundleIdentifier.empty()) {
        observed.insert(app->bundleIdentifier);
    }
}

}  // namespace

AudioActivity::Services AudioActivity::Services::of(const Platform& platform) {
    return {*platform.operatingSystem, *platform.audioProcesses, *platform.workspace};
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
    if (!services.operatingSystem.isOperatingSystemAtLeast(kProcessObjectsVersion)) {
        return {};
    }
    AudioProcessList& audio = services.audio;
    const auto& responsible = responsiblePid(audio);
    std::set<std::string> observed;
    for (AudioObjectID object : processObjects(audio)) {
        observeProcess(audio, services.workspace, object, responsible, observed);
    }
    return observed;
}

}  // namespace tavlo
