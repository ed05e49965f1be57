#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "catalogue/MediaKey.h"
#include "keys/MediaKeyTapDelegate.h"
#include "platform/EventTapService.h"

namespace tavlo {

class RunLoop;

// Captures the hardware media keys system-wide, before any application sees
// them, and asks its delegate for each key event whether to swallow it.
//
// - The tap runs on a thread of its own ("app.tavlo.tavlo.media-key-tap",
//   user-interactive) with its own run loop; the delegate is called there.
// - start() and stop() are called from one thread at a time (the main thread
//   in practice); isRunning() may be read from any thread.
// - Owned by a std::shared_ptr: the tap thread and the event callback hold it
//   weakly, so a tap that is gone lets every event pass.
// - Destroying a running tap does not stop it; the owner stops it first.
// - Services: the event-tap service, required.
class MediaKeyTap : public std::enable_shared_from_this<MediaKeyTap> {
  public:
    // One media-key event as its first data word carries it.
    struct DecodedKey {
        MediaKey key;
        bool isKeyDown = false;
        bool isRepeat = false;
        bool operator==(const DecodedKey&) const = default;
    };

    // An idle tap over `taps`: no thread, no port, not running.
    explicit MediaKeyTap(EventTapService& taps);
    MediaKeyTap(const MediaKeyTap&) = delete;
    MediaKeyTap& operator=(const MediaKeyTap&) = delete;

    // The delegate, held weakly; may be empty. Any thread.
    void setDelegate(std::weak_ptr<MediaKeyTapDelegate> delegate);

    // Installs the tap on a new thread and blocks until that thread reports.
    // Returns true when a tap is running on return, false when the system
    // refused to create it (the tap stays idle and may be started again).
    // While running, returns true at once and changes nothing. Logs nothing.
    bool start();
    // Removes the tap and lets its thread end, without waiting for it. Does
    // nothing when not running.
    void stop();
    bool isRunning() const { return isRunning_.load(); }
    // The name of the tap's thread.
    static std::string threadName();

    // The media key in `data1` (only its low 32 bits count): the key code in
    // bits 16 to 31, the key state in bits 8 to 15 (0x0A is down, anything
    // else a release), the repeat flag in bit 0. None for a code that is not
    // a media key (volume, brightness, ...).
    static std::optional<DecodedKey> decode(std::int64_t data1);

  private:
    struct Handshake;

    // The thread's body: installs the tap, reports, runs the run loop.
    static void runTapThread(const std::weak_ptr<MediaKeyTap>& weakSelf,
                             const std::shared_ptr<Handshake>& handshake);
    // The tap callback, on the tap thread.
    TapDisposition handle(const TapEvent& event);
    std::shared_ptr<MediaKeyTapDelegate> currentDelegate() const;

    EventTapService& taps_;
    mutable std::mutex delegateLock_;
    std::weak_ptr<MediaKeyTapDelegate> delegate_;

    // Guards machPort_ only, for the read or write of that one field.
    std::mutex portLock_;
    std::shared_ptr<EventTapPort> machPort_;
    // Written on the tap thread before start() returns and by stop().
    std::shared_ptr<RunLoop> tapRunLoop_;
    std::atomic<bool> isRunning_{false};
};

}  // namespace tavlo
