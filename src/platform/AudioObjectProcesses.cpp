#include "platform/AudioObjectProcesses.h"

#include "base/Logger.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

const Logger& log() {
    static const Logger logger("audio-activity");
    return logger;
}

AudioPropertyAddress address(std::uint32_t selector) {
    return {selector, AudioConstants::kScopeGlobal, AudioConstants::kElementMain};
}

std::vector<AudioObjectID> processObjects(AudioProcessList& audio) {
    const AudioPropertyAddress list = address(AudioConstants::kProcessObjectList);
    std::uint32_t size = 0;
    if (std::int32_t status = audio.getPropertyDataSize(AudioConstants::kSystemObject, list, size);
        status != 0) {
        log().error(AudioObjectProcesses::kListSizeFailed, status);
        return {};
    }
    std::vector<AudioObjectID> objects;
    if (std::int32_t status =
            audio.getObjectList(AudioConstants::kSystemObject, list, size, objects);
        status != 0) {
        log().error(AudioObjectProcesses::kListFailed, status);
        return {};
    }
    // Never more than the size asked for allows.
    if (objects.size() > size / sizeof(AudioObjectID)) {
        objects.resize(size / sizeof(AudioObjectID));
    }
    return objects;
}

// The process behind `object` when it produces sound.
std::optional<AudioProcess> soundingProcess(
    AudioProcessList& audio, AudioObjectID object,
    const AudioProcessList::ResponsibilityFunction& responsible) {
    const AudioPropertyAddress running = address(AudioConstants::kProcessIsRunningOutput);
    if (audio.hasProperty(object, running)) {
        std::uint32_t value = 0;
        if (audio.getUInt32(object, running, value) != 0 || value == 0) {
            return std::nullopt;
        }
    }
    AudioProcess process;
    const AudioPropertyAddress bundle = address(AudioConstants::kProcessBundleID);
    if (audio.hasProperty(object, bundle)) {
        std::optional<std::string> bundleID;
        if (audio.getString(object, bundle, bundleID) != 0 || !bundleID || bundleID->empty()) {
            return std::nullopt;
        }
        process.bundleID = std::move(bundleID);
    }
    // The process identifier matters only for its responsible process.
    const AudioPropertyAddress pidAddress = address(AudioConstants::kProcessPID);
    if (!responsible || !audio.hasProperty(object, pidAddress)) {
        return process;
    }
    std::int32_t pid = 0;
    if (audio.getInt32(object, pidAddress, pid) != 0) {
        return process;
    }
    process.processIdentifier = pid;
    process.responsibleProcessIdentifier = responsible(pid);
    return process;
}

}  // namespace

AudioObjectProcesses::AudioObjectProcesses(std::shared_ptr<AudioProcessList> audio,
                                           std::shared_ptr<OperatingSystem> operatingSystem)
    : audio_(std::move(audio)), operatingSystem_(std::move(operatingSystem)) {}

const AudioProcessList::ResponsibilityFunction& AudioObjectProcesses::responsiblePid() {
    std::call_once(lookedUp_, [this] { responsiblePid_ = audio_->lookUpResponsibilityFunction(); });
    return responsiblePid_;
}

std::vector<AudioProcess> AudioObjectProcesses::producingSound() {
    TAVLO_CHECK_OFF_MAIN_THREAD("AudioObjectProcesses::producingSound");
    if (!operatingSystem_->isOperatingSystemAtLeast(kProcessObjectsVersion)) {
        return {};
    }
    const auto& responsible = responsiblePid();
    std::vector<AudioProcess> processes;
    for (AudioObjectID object : processObjects(*audio_)) {
        if (auto process = soundingProcess(*audio_, object, responsible)) {
            processes.push_back(std::move(*process));
        }
    }
    return processes;
}

}  // namespace tavlo
