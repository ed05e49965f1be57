#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/MediaKey.h"
#include "platform/EventTapService.h"

namespace tavlo {

// The simulated Mac's event taps and the keyboard that feeds them.
//
// - createTap() refuses while taps are not allowed (the system's answer to a
//   process without Accessibility trust); every request is recorded.
// - A tap receives events once a thread attached it to its RunLoop and runs
//   that loop; the callback then runs there, one event at a time.
// - inject() may be called from any thread except a tap thread: it hands the
//   event to the enabled taps in chain order (head-inserted taps first) and
//   blocks until they answered. The first tap that drops the event swallows
//   it; with no enabled tap the event passes. Every outcome is logged under
//   "sim" ("playPause down swallowed") and recorded.
// - disableTap() turns the taps off as the system does and tells each callback
//   with the matching notification; events pass until a callback turns its
//   port back on.
// - When the context tears down, every tap is removed and its run loop
//   stopped, so tap threads end with the simulated system.
class SimEventTapService final : public EventTapService,
                                 public std::enable_shared_from_this<SimEventTapService> {
  public:
    enum class Outcome { passed, swallowed };
    enum class DisableReason { byTimeout, byUserInput };
    enum class KeyPhase { down, up };
    enum class KeyRepeat { no, yes };

    // One injected event and what became of it.
    struct Delivery {
        TapEvent event;
        Outcome outcome = Outcome::passed;
        std::string description;  // as logged, without the outcome
    };
    // One installed tap, as the system sees it.
    struct TapInfo {
        EventTapParameters parameters;
        bool attached = false;
        std::thread::id thread;  // the thread that attached it
        std::string threadName;
        bool enabled = false;
        bool invalidated = false;
    };

    // The world.
    void setTapsAllowed(bool allowed);
    bool tapsAllowed() const;
    // The system's own condition for a tap, such as Accessibility trust; taps
    // are created only while it holds (and taps are allowed).
    void setTrustGate(std::function<bool()> gate);
    Outcome inject(const TapEvent& event);
    void disableTap(DisableReason reason);
    // Removes every tap and stops the run loops they were attached to.
    void removeAllTaps();

    // What happened.
    std::vector<Delivery> deliveries() const;
    // Every createTap() request, refused ones included, in order.
    std::vector<EventTapParameters> requests() const;
    // The installed taps, in order of creation.
    std::vector<TapInfo> taps() const;

    // Events. A special key's first data word is key << 16 | state << 8 | repeat,
    // with state 0x0A down and 0x0B up, in a system-defined event of subtype 8.
    static TapEvent mediaKeyEvent(MediaKey key, KeyPhase phase, KeyRepeat repeat = KeyRepeat::no);
    static TapEvent specialKeyEvent(std::int32_t keyCode, KeyPhase phase,
                                    KeyRepeat repeat = KeyRepeat::no);
    static TapEvent systemDefinedEvent(std::int16_t subtype, std::int64_t data1);
    // A system-defined event that cannot be converted to an application-kit event.
    static TapEvent unconvertibleEvent();
    // "playPause down", "special key 0 up", "system-defined subtype 7", ...
    static std::string describe(const TapEvent& event);

    // EventTapService
    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;

  private:
    class Port;

    // Hands `event` to `port` on its run loop and waits for the answer; pass
    // when the port cannot take it (detached, removed, or disabled unless
    // `evenIfDisabled`).
    static TapDisposition deliver(const std::shared_ptr<Port>& port, const TapEvent& event,
                                  bool evenIfDisabled);
    std::vector<std::shared_ptr<Port>> chain() const;

    mutable std::mutex mutex_;
    bool tapsAllowed_ = true;
    std::function<bool()> trustGate_;
    bool endsWithContext_ = false;
    std::deque<std::shared_ptr<Port>> chain_;   // delivery order
    std::vector<std::shared_ptr<Port>> ports_;  // creation order
    std::vector<EventTapParameters> requests_;
    std::vector<Delivery> deliveries_;
};

}  // namespace tavlo
