#pragma once

#include <memory>
#include <set>
#include <string>

#include "activity/AudioActivityHold.h"
#include "base/Clock.h"
#include "base/Logger.h"
#include "base/Observable.h"

namespace tavlo {

class AudioProcessList;
class OperatingSystem;
class SerialQueue;
class Timer;
class Workspace;
struct Platform;

// Which applications produce sound right now, by bundle identifier, for the
// panel's playing marks. A helper process counts for the application
// responsible for it as well as for itself.
//
// - Main thread: create, startPolling(), stopPolling(), poll() and every read
//   of `activeBundleIDs`. The set is published on the main thread, and only
//   when it differs from the last one published.
// - The audio system is asked on the serial queue ".audio-activity" (default
//   quality of service), so two observations never overlap. A poll already
//   queued when polling stops still runs and may publish once more.
// - Failures: before the system version that has process objects nothing is
//   ever active and nothing is logged; a failed process list query is logged
//   and observes nothing; a process whose properties cannot be read is
//   skipped silently; without the responsibility lookup, processes count
//   under their own identifiers only.
//
// Services (Services): all required.
class AudioActivity : public std::enable_shared_from_this<AudioActivity> {
  public:
    static constexpr Duration kPollInterval = std::chrono::seconds(2);
    static constexpr Duration kPollTolerance = std::chrono::milliseconds(500);
    static constexpr std::string_view kListSizeFailed = "process object list size query failed: %d";
    static constexpr std::string_view kListFailed = "process object list query failed: %d";

    // What an observation asks: the system's version (whether it has process
    // objects), the audio system, and the workspace (the responsible
    // application of a helper process).
    struct Services {
        OperatingSystem& operatingSystem;
        AudioProcessList& audio;
        Workspace& workspace;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    // Idle, with an empty set.
    static std::shared_ptr<AudioActivity> create(const Services& services);
    ~AudioActivity();
    AudioActivity(const AudioActivity&) = delete;
    AudioActivity& operator=(const AudioActivity&) = delete;

    // Polls at once, then every 2 s (0.5 s tolerance); restarts the schedule
    // when polling already.
    void startPolling();
    // Ends the schedule; the published set stays as it is, and so does the
    // hold's memory, so a restart soon after still shows what lingers.
    void stopPolling();
    bool isPolling() const;
    // One observation now, published on the main thread when it arrives.
    void poll();

    const Observable<std::set<std::string>>& activeBundleIDs() const { return activeBundleIDs_; }
    Observable<std::set<std::string>>& activeBundleIDs() { return activeBundleIDs_; }

    // The identifiers of the processes producing sound now, asking the audio
    // system on the calling thread. Blocks while it answers.
    static std::set<std::string> observe(const Services& services);

  private:
    explicit AudioActivity(const Services& services);
    void publish(const std::set<std::string>& observed);

    const Services services_;
    Observable<std::set<std::string>> activeBundleIDs_;
    std::unique_ptr<SerialQueue> queue_;
    std::shared_ptr<Timer> timer_;
    AudioActivityHold hold_;
};

}  // namespace tavlo
