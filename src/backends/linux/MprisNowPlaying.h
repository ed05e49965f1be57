#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "base/Signal.h"
#include "platform/MediaPlayerService.h"
#include "platform/NowPlayingService.h"

namespace tavlo {

class HttpClient;
class SerialQueue;

// The system's now-playing record on Linux: the desktop's media players'
// now-playing session (MediaPlayerService::nowPlaying: the player playing that
// started last). Its record carries the player's process, title, artist,
// playing flag and the artwork's bytes: a file:// artwork read from disk (at
// most kArtworkFileLimit bytes), an https:// one fetched through the HTTP
// client (an answer other than 200 counts as none). A player without a title
// gives no record. Always available.
//
// Threads: readings run on the serial queue ".mpris-now-playing" (an https
// artwork's block on the HTTP client's thread). `changes` is emitted on the
// player service's own thread; while observing, each emit runs `onChange` on
// the main thread.
class MprisNowPlaying final : public NowPlayingService,
                              public std::enable_shared_from_this<MprisNowPlaying> {
  public:
    // Artwork files larger than this are not read.
    static constexpr std::size_t kArtworkFileLimit = 8 * 1024 * 1024;

    // `http`: none leaves https:// artwork out.
    MprisNowPlaying(std::shared_ptr<MediaPlayerService> players, std::shared_ptr<HttpClient> http,
                    Signal<>& changes);

    bool isAvailable() override { return true; }
    void read(Reading block) override;
    bool startObserving(std::function<void()> onChange) override;
    void stopObserving() override;

  private:
    void changed();

    std::shared_ptr<MediaPlayerService> players_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<SerialQueue> queue_;
    std::mutex mutex_;
    std::function<void()> onChange_;  // set while observing; guarded by mutex_
    // Last, so that it ends first: no emit reaches a half-destroyed object.
    Connection changes_;
};

}  // namespace tavlo
