#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioProcessList.h"

namespace tavlo {

class SimWorkspace;

// The simulated audio system's client processes, one process object each,
// listed in the order they were added. A process has a process identifier,
// a bundle identifier (possibly empty, or none at all) and the process
// identifier of the application responsible for it (itself unless set: a
// browser's audio helper names the browser), given as a number or as the
// bundle identifier of a running application, whose first instance the
// responsibility function then names. Tests can make the list queries
// fail, make one process's property unreadable, or take the private
// responsibility function away. Any thread.
class SimAudioProcesses final : public AudioProcessList {
  public:
    struct Process {
        std::int32_t pid = 0;
        std::optional<std::string> bundleID;
        std::int32_t responsiblePid = 0;  // 0: the process itself
        bool runningOutput = false;
        // Used when responsiblePid is 0; none or not running: the process itself.
        std::optional<std::string> responsibleBundleID;
    };

    explicit SimAudioProcesses(std::shared_ptr<SimWorkspace> workspace);

    // Adds a process object; returns its object identifier.
    AudioObjectID addProcess(const Process& process);
    // Every process object with that bundle identifier starts or stops
    // producing sound.
    void setRunningOutput(const std::string& bundleID, bool running);
    void setRunningOutput(AudioObjectID object, bool running);
    void removeProcess(AudioObjectID object);
    // Whether any process object with that bundle identifier produces sound;
    // none when there is no such object.
    std::optional<bool> producesSound(const std::string& bundleID) const;
    // The first process object with that bundle identifier.
    std::optional<AudioObjectID> processWith(const std::string& bundleID) const;
    // A failure status for the list's size query or for the list itself
    // (0 to succeed again).
    void setListSizeStatus(std::int32_t status);
    void setListStatus(std::int32_t status);
    // Reading `selector` of `object` fails with `status` (0 to succeed again).
    void setPropertyStatus(AudioObjectID object, std::uint32_t selector, std::int32_t status);
    // Whether the responsibility function can be found by name.
    void setResponsibilityAvailable(bool available);
    // How many times the process list was read.
    long listReads() const;
    // How many times the responsibility function was looked up by name.
    int responsibilityLookups() const;

    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) override;
    std::int32_t getPropertyDataSize(AudioObjectID object, const AudioPropertyAddress& address,
                                     std::uint32_t& size) override;
    std::int32_t getObjectList(AudioObjectID object, const AudioPropertyAddress& address,
                               std::uint32_t size, std::vector<AudioObjectID>& objects) override;
    std::int32_t getUInt32(AudioObjectID object, const AudioPropertyAddress& address,
                           std::uint32_t& value) override;
    std::int32_t getInt32(AudioObjectID object, const AudioPropertyAddress& address,
                          std::int32_t& value) override;
    std::int32_t getString(AudioObjectID object, const AudioPropertyAddress& address,
                           std::optional<std::string>& value) override;
    ResponsibilityFunction lookUpResponsibilityFunction() override;

  private:
    // Lock held. The process object, when `address` is one of its properties
    // and reading it succeeds; `status` says why not otherwise.
    const Process* readable(AudioObjectID object, const AudioPropertyAddress& address,
                            std::int32_t& status) const;

    std::shared_ptr<SimWorkspace> workspace_;
    mutable std::mutex mutex_;
    std::map<AudioObjectID, Process> processes_;
    std::vector<AudioObjectID> order_;
    // The first process object of each process identifier.
    std::map<std::int32_t, AudioObjectID> pids_;
    std::map<std::pair<AudioObjectID, std::uint32_t>, std::int32_t> failing_;
    AudioObjectID nextObject_ = 100;
    std::int32_t listSizeStatus_ = 0;
    std::int32_t listStatus_ = 0;
    bool responsibilityAvailable_ = true;
    long listReads_ = 0;
    int responsibilityLookups_ = 0;
};

}  // namespace tavlo
