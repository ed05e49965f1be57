#pragma once

#include <memory>

#include "platform/EventTapService.h"

namespace tavlo {

// Quartz event taps (CGEventTapCreate) with the given location, placement,
// options and event mask; none when the system refuses, as it does without
// Accessibility trust. Any thread.
//
// The tap's own thread runs the runtime's RunLoop, which knows nothing of
// Core Foundation. attachToCurrentRunLoop() therefore gives the tap's port a
// Core Foundation run loop of its own, on a helper thread started there and
// then: each event the system hands that loop is performed on the attaching
// thread's RunLoop, where the callback runs, and the helper waits for the
// answer (at most kAnswerLimit, after which the event passes) before it
// returns the event to the system, or drops it. System-defined events reach
// the callback with the application-kit event's subtype and first data word;
// the disable notices (timeout, user input) reach it as they are, and the
// callback turns the port back on. invalidate() releases a waiting helper,
// stops its loop and joins it; no callback follows.
class MacEventTapService final : public EventTapService {
  public:
    // How long the helper waits for the callback's answer.
    static constexpr double kAnswerLimitSeconds = 1.0;

    std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                            Callback callback) override;
    void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) override;
};

}  // namespace tavlo
