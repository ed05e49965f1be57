#include "backends/sim/SimAudioProcesses.h"

#include <algorithm>
#include <utility>

#include "backends/sim/SimWorkspace.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

// The audio system's answers for an unknown object and an unknown property.
constexpr std::int32_t kBadObject = 0x216F626A;        // '!obj'
constexpr std::int32_t kUnknownProperty = 0x77686F3F;  // 'who?'

bool isProcessProperty(std::uint32_t selector) {
    return selector == AudioConstants::kProcessIsRunningOutput ||
           selector == AudioConstants::kProcessBundleID || selector == AudioConstants::kProcessPID;
}

}  // namespace

SimAudioProcesses::SimAudioProcesses(std::shared_ptr<SimWorkspace> workspace)
    : workspace_(std::move(workspace)) {}

std::optional<AudioObjectID> SimAudioProcesses::processWith(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    for (AudioObjectID object : order_) {
        if (processes_.at(object).bundleID == bundleID) {
            return object;
        }
    }
    return std::nullopt;
}

std::optional<bool> SimAudioProcesses::producesSound(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::optional<bool> sound;
    for (const auto& [object, process] : processes_) {
        if (process.bundleID == bundleID) {
            sound = sound.value_or(false) || process.runningOutput;
        }
    }
    return sound;
}

AudioObjectID SimAudioProcesses::addProcess(const Process& process) {
    std::lock_guard<std::mutex> guard(mutex_);
    AudioObjectID object = nextObject_++;
    processes_[object] = process;
    order_.push_back(object);
    pids_.emplace(process.pid, object);
    return object;
}

void SimAudioProcesses::setRunningOutput(const std::string& bundleID, bool running) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto& [object, process] : processes_) {
        if (process.bundleID == bundleID) {
            process.runningOutput = running;
        }
    }
}

void SimAudioProcesses::setRunningOutput(AudioObjectID object, bool running) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (auto it = processes_.find(object); it != processes_.end()) {
        it->second.runningOutput = running;
    }
}

void SimAudioProcesses::removeProcess(AudioObjectID object) {
    std::lock_guard<std::mutex> guard(mutex_);
    processes_.erase(object);
    std::erase(order_, object);
    std::erase_if(pids_, [object](const auto& entry) { return entry.second == object; });
}

void SimAudioProcesses::setListSizeStatus(std::int32_t status) {
    std::lock_guard<std::mutex> guard(mutex_);
    listSizeStatus_ = status;
}

void SimAudioProcesses::setListStatus(std::int32_t status) {
    std::lock_guard<std::mutex> guard(mutex_);
    listStatus_ = status;
}

void SimAudioProcesses::setPropertyStatus(AudioObjectID object, std::uint32_t selector,
                                          std::int32_t status) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (status == 0) {
        failing_.erase({object, selector});
    } else {
        failing_[{object, selector}] = status;
    }
}

void SimAudioProcesses::setResponsibilityAvailable(bool available) {
    std::lock_guard<std::mutex> guard(mutex_);
    responsibilityAvailable_ = available;
}

long SimAudioProcesses::listReads() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return listReads_;
}

bool SimAudioProcesses::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::hasProperty");
    std::lock_guard<std::mutex> guard(mutex_);
    if (object == AudioConstants::kSystemObject) {
        return address.selector == AudioConstants::kProcessObjectList;
    }
    auto it = processes_.find(object);
    if (it == processes_.end() || !isProcessProperty(address.selector)) {
        return false;
    }
    // A process without a bundle identifier has no such property.
    return address.selector != AudioConstants::kProcessBundleID || it->second.bundleID.has_value();
}

std::int32_t SimAudioProcesses::getPropertyDataSize(AudioObjectID object,
                                                    const AudioPropertyAddress& address,
                                                    std::uint32_t& size) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::getPropertyDataSize");
    std::lock_guard<std::mutex> guard(mutex_);
    if (object != AudioConstants::kSystemObject ||
        address.selector != AudioConstants::kProcessObjectList) {
        return kUnknownProperty;
    }
    if (listSizeStatus_ != 0) {
        return listSizeStatus_;
    }
    size = static_cast<std::uint32_t>(order_.size() * sizeof(AudioObjectID));
    return 0;
}

std::int32_t SimAudioProcesses::getObjectList(AudioObjectID object,
                                              const AudioPropertyAddress& address,
                                              std::uint32_t size,
                                              std::vector<AudioObjectID>& objects) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::getObjectList");
    std::lock_guard<std::mutex> guard(mutex_);
    if (object != AudioConstants::kSystemObject ||
        address.selector != AudioConstants::kProcessObjectList) {
        return kUnknownProperty;
    }
    ++listReads_;
    if (listStatus_ != 0) {
        return listStatus_;
    }
    // Like the system: no more than the buffer holds.
    std::size_t count = std::min<std::size_t>(order_.size(), size / sizeof(AudioObjectID));
    objects.assign(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(count));
    return 0;
}

const SimAudioProcesses::Process* SimAudioProcesses::readable(AudioObjectID object,
                                                              const AudioPropertyAddress& address,
                                                              std::int32_t& status) const {
    auto it = processes_.find(object);
    if (it == processes_.end()) {
        status = kBadObject;
        return nullptr;
    }
    if (auto failing = failing_.find({object, address.selector}); failing != failing_.end()) {
        status = failing->second;
        return nullptr;
    }
    status = 0;
    return &it->second;
}

std::int32_t SimAudioProcesses::getUInt32(AudioObjectID object, const AudioPropertyAddress& address,
                                          std::uint32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::getUInt32");
    std::lock_guard<std::mutex> guard(mutex_);
    std::int32_t status = 0;
    const Process* process = readable(object, address, status);
    if (!process) {
        return status;
    }
    if (address.selector != AudioConstants::kProcessIsRunningOutput) {
        return kUnknownProperty;
    }
    value = process->runningOutput ? 1 : 0;
    return 0;
}

std::int32_t SimAudioProcesses::getInt32(AudioObjectID object, const AudioPropertyAddress& address,
                                         std::int32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::getInt32");
    std::lock_guard<std::mutex> guard(mutex_);
    std::int32_t status = 0;
    const Process* process = readable(object, address, status);
    if (!process) {
        return status;
    }
    if (address.selector != AudioConstants::kProcessPID) {
        return kUnknownProperty;
    }
    value = process->pid;
    return 0;
}

std::int32_t SimAudioProcesses::getString(AudioObjectID object, const AudioPropertyAddress& address,
                                          std::optional<std::string>& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::getString");
    std::lock_guard<std::mutex> guard(mutex_);
    std::int32_t status = 0;
    const Process* process = readable(object, address, status);
    if (!process) {
        return status;
    }
    if (address.selector != AudioConstants::kProcessBundleID || !process->bundleID) {
        return kUnknownProperty;
    }
    value = process->bundleID;
    return 0;
}

int SimAudioProcesses::responsibilityLookups() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return responsibilityLookups_;
}

AudioProcessList::ResponsibilityFunction SimAudioProcesses::lookUpResponsibilityFunction() {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimAudioProcesses::lookUpResponsibilityFunction");
    std::lock_guard<std::mutex> guard(mutex_);
    ++responsibilityLookups_;
    if (!responsibilityAvailable_) {
        return {};
    }
    // Answers from the world as it is when asked, as the system would.
    return [this](std::int32_t pid) {
        std::optional<std::string> responsibleApp;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto byPid = pids_.find(pid);
            if (byPid == pids_.end()) {
                return pid;
            }
            const Process& process = processes_.at(byPid->second);
            if (process.responsiblePid != 0) {
                return process.responsiblePid;
            }
            responsibleApp = process.responsibleBundleID;
        }
        if (responsibleApp) {
            auto running = workspace_->runningApplications(*responsibleApp);
            if (!running.empty()) {
                return running.front().processIdentifier;
            }
        }
        return pid;
    };
}

}  // namespace tavlo
