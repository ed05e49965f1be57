#pragma once

#include <memory>
#include <set>
#include <string>

#include "activity/AudioActivityHold.h"
#include "base/Clock.h"
#include "base/Logger.h"
#include "base/Observable.h"

namespace tavlo {

class AudioProcesses;
struct Platform;
class SerialQueue;
class Timer;
class Workspace;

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
// - Failures are the audio processes' own (AudioProcesses): a failed query
//   observes nothing.
//
// Services (Services): all required.
class AudioActivity : public std::enable_shared_from_this<AudioActivity> {
  public:
    static constexpr Duration kPollInterval = std::chrono::seconds(2);
    static constexpr Duration kPollTolerance = std::chrono::milliseconds(500);

    struct Services {
        AudioProcesses& audio;
        // Names the applications that helpers work for.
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
    // system on the calling thread: each process's own, and the one of the
    // running application it works for. Blocks while it answers.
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
