#pragma once

#include <memory>
#include <mutex>

#include "base/Signal.h"
#include "platform/MediaPlayerService.h"
#include "platform/MediaRemoteBridge.h"

namespace tavlo {

class HttpClient;
class NotificationCenter;

// The system's now-playing record on Linux, read from the desktop's media
// players' now-playing session (MediaPlayerService::nowPlaying). Offered through the now-playing
// bridge the core already reads, whatever path it is opened with; its record carries the title, the
// artists and the artwork's bytes (a file:// artwork read from disk, an https:// one fetched
// through `http`, which is optional: without it such artwork is left out), and a playback rate of 1
// or 0. While registered, every change of the players posts the three change notifications on
// `notifications`.
//
// Threads: any; answers run on the queue passed with each call. `changes`
// is emitted by the player service's own thread.
class MprisNowPlaying final : public MediaRemoteBridge,
                              public std::enable_shared_from_this<MprisNowPlaying> {
  public:
    // Artwork files larger than this are not read.
    static constexpr std::size_t kArtworkFileLimit = 8 * 1024 * 1024;

    MprisNowPlaying(std::shared_ptr<MediaPlayerService> players,
                    std::shared_ptr<NotificationCenter> notifications, Signal<>& changes,
                    std::shared_ptr<HttpClient> http);

    std::shared_ptr<MediaRemoteFramework> open(const std::string& path, int mode) override;

  private:
    class Framework;
    void changed();

    std::shared_ptr<MediaPlayerService> players_;
    std::shared_ptr<NotificationCenter> notifications_;
    const std::shared_ptr<HttpClient> http_;
    Connection changes_;
    std::mutex mutex_;
    bool registered_ = false;  // guarded by mutex_
};

}  // namespace tavlo
