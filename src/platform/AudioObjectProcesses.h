#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/AudioProcessList.h"
#include "platform/AudioProcesses.h"
#include "platform/OperatingSystem.h"

namespace tavlo {

// The processes producing sound, read from the Mac's audio process objects.
// Shared by the backends that offer those objects (the Mac's and the
// simulated Mac's).
//
// - Before the system version that has process objects no process is ever
//   reported, nothing is asked and nothing is logged.
// - A failed process list query is logged (category "audio-activity") and
//   reports nothing.
// - A process counts while its running-output property says so (or it has
//   none); one whose running-output or bundle property cannot be read, or
//   whose bundle identifier is empty, is skipped silently; one without the
//   bundle property counts without a bundle identifier.
// - Its responsible process comes from the private responsibility function,
//   looked up by name once; without it, or without a readable process
//   identifier, a process names none (and its own identifier is not read).
//
// Any thread; calls block while the audio system answers.
class AudioObjectProcesses final : public AudioProcesses {
  public:
    // Process objects exist from this system version on.
    static constexpr OperatingSystemVersion kProcessObjectsVersion{14, 4, 0};
    static constexpr std::string_view kListSizeFailed = "process object list size query failed: %d";
    static constexpr std::string_view kListFailed = "process object list query failed: %d";

    AudioObjectProcesses(std::shared_ptr<AudioProcessList> audio,
                         std::shared_ptr<OperatingSystem> operatingSystem);

    std::vector<AudioProcess> producingSound() override;

  private:
    const AudioProcessList::ResponsibilityFunction& responsiblePid();

    std::shared_ptr<AudioProcessList> audio_;
    std::shared_ptr<OperatingSystem> operatingSystem_;
    std::once_flag lookedUp_;
    AudioProcessList::ResponsibilityFunction responsiblePid_;  // set once
};

}  // namespace tavlo
