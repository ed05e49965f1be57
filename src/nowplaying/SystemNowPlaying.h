#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "nowplaying/SystemNowPlayingInfo.h"

namespace tavlo {

class ImageDecoder;
class NowPlayingService;
class Workspace;

// The system's own now-playing record as the card reads it: the platform's
// record with its owner named by bundle identifier and its artwork decoded.
// When the platform offers no record (isAvailable() false) callers work
// without this source.
//
// Threads: startObserving() and stopObserving() are called on the main
// thread; every completion and every change callback runs on the main thread.
// The owner's lookup and the decoding run where the platform answers.
//
// Services (Services): all required.
class SystemNowPlaying : public std::enable_shared_from_this<SystemNowPlaying> {
  public:
    using Completion = std::function<void(std::optional<SystemNowPlayingInfo>)>;

    struct Services {
        NowPlayingService& nowPlaying;
        // Names the owner's process.
        Workspace& workspace;
        ImageDecoder& imageDecoder;
    };

    static std::shared_ptr<SystemNowPlaying> create(const Services& services);
    SystemNowPlaying(const SystemNowPlaying&) = delete;
    SystemNowPlaying& operator=(const SystemNowPlaying&) = delete;

    // Whether the platform offers its record (decided by its first answer).
    bool isAvailable();

    // Observes the platform's record and calls `onChange` once before
    // returning; afterwards on the main thread for each change. Does nothing
    // while observing already.
    void startObserving(std::function<void()> onChange);
    void stopObserving();

    // One reading, while available. `completion` runs exactly once on the
    // main thread, with none when the platform has no record or the record
    // has no title; not at all when this object has gone in between.
    void read(Completion completion);

  private:
    explicit SystemNowPlaying(const Services& services);

    Services services_;
};

}  // namespace tavlo
