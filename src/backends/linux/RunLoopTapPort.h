#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/EventTapService.h"

namespace tavlo {

class RunLoop;

// A tap port whose events come from a thread of its source (an X
// connection's reader, a bus connection's loop) and reach the callback on the
// run loop the port was attached to, one at a time, in the order delivered.
//
// - deliver() may be called from any thread; before attach(), while
//   disabled, and after invalidate() it drops the event.
// - invalidate() calls release() once, then no callback follows.
class RunLoopTapPort : public EventTapPort, public std::enable_shared_from_this<RunLoopTapPort> {
  public:
    explicit RunLoopTapPort(EventTapService::Callback callback);

    void attach(std::shared_ptr<RunLoop> loop);
    void deliver(const TapEvent& event);

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void invalidate() final;
    bool isInvalidated() const { return invalidated_; }

  protected:
    // What the source gives back (grabs, a session); called once.
    virtual void release() = 0;

  private:
    const EventTapService::Callback callback_;
    std::mutex loopLock_;
    std::shared_ptr<RunLoop> loop_;  // guarded
    std::atomic<bool> enabled_{true};
    std::atomic<bool> invalidated_{false};
};

}  // namespace tavlo
