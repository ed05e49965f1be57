#include "backends/sim/SimEventTapService.h"

#include <functional>
#include <utility>

#include "backends/sim/SimLog.h"
#include "base/Context.h"
#include "base/RunLoop.h"
#include "base/Semaphore.h"

namespace tavlo {

namespace {

namespace tap = EventTapConstants;

std::string_view outcomeText(SimEventTapService::Outcome outcome) {
    return outcome == SimEventTapService::Outcome::swallowed ? "swallowed" : "passed";
}

}  // namespace

// An installed tap. Its fields are guarded by its own mutex; the callback is
// always called on a copy, outside the mutex, so it may touch its own port.
class SimEventTapService::Port final : public EventTapPort,
                                       public std::enable_shared_from_this<Port> {
  public:
    Port(EventTapParameters parameters, Callback callback)
        : parameters_(parameters), callback_(std::move(callback)) {}

    void setEnabled(bool enabled) override {
        bool changed = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            changed = !invalidated_ && enabled_ != enabled;
            if (changed) {
                enabled_ = enabled;
            }
        }
        if (changed) {
            simLog().info(enabled ? "event tap enabled" : "event tap disabled");
        }
    }

    bool isEnabled() const override {
        std::lock_guard<std::mutex> guard(mutex_);
        return enabled_;
    }

    void invalidate() override { removeAndTakeLoop(); }

    // Removes the tap for good and hands back the run loop it was attached to.
    std::shared_ptr<RunLoop> removeAndTakeLoop() {
        std::shared_ptr<RunLoop> loop;
        Callback doomed;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (invalidated_) {
                return nullptr;
            }
            invalidated_ = true;
            enabled_ = false;
            loop = std::move(loop_);
            doomed = std::move(callback_);
        }
        simLog().info("event tap removed");
        return loop;
    }

    void attach(std::shared_ptr<RunLoop> loop) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (invalidated_) {
            return;
        }
        loop_ = std::move(loop);
        attached_ = true;
        thread_ = std::this_thread::get_id();
        threadName_ = Runtime::currentThreadName();
    }

    // The system turns an enabled tap off; false when it was not on.
    bool disableBySystem() {
        std::lock_guard<std::mutex> guard(mutex_);
        if (invalidated_ || !enabled_) {
            return false;
        }
        enabled_ = false;
        return true;
    }

    bool wants(std::uint32_t type) const {
        return type < 64 && ((parameters_.eventMask >> type) & 1) != 0;
    }

    bool isRemoved() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return invalidated_;
    }

    TapInfo info() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return TapInfo{parameters_, attached_, thread_, threadName_, enabled_, invalidated_};
    }

    // Queues `event` on the tap's run loop; false when the tap cannot take it.
    // Queuing under the mutex orders it before a removal, whose run loop then
    // still runs the block (a stopping loop drains what was queued before).
    bool post(const TapEvent& event, bool evenIfDisabled,
              std::function<void(TapDisposition)> done) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!loop_ || invalidated_ || (!enabled_ && !evenIfDisabled)) {
            return false;
        }
        loop_->perform([self = shared_from_this(), event, evenIfDisabled, done = std::move(done)] {
            Callback callback;
            {
                std::lock_guard<std::mutex> inner(self->mutex_);
                if (!self->invalidated_ && (self->enabled_ || evenIfDisabled)) {
                    callback = self->callback_;
                }
            }
            done(callback ? callback(event) : TapDisposition::pass);
        });
        return true;
    }

  private:
    const EventTapParameters parameters_;
    mutable std::mutex mutex_;
    Callback callback_;
    std::shared_ptr<RunLoop> loop_;
    bool attached_ = false;
    std::thread::id thread_;
    std::string threadName_;
    bool enabled_ = true;  // enabled as created
    bool invalidated_ = false;
};

void SimEventTapService::setTapsAllowed(bool allowed) {
    std::lock_guard<std::mutex> guard(mutex_);
    tapsAllowed_ = allowed;
}

bool SimEventTapService::tapsAllowed() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return tapsAllowed_;
}

void SimEventTapService::setTrustGate(std::function<bool()> gate) {
    std::lock_guard<std::mutex> guard(mutex_);
    trustGate_ = std::move(gate);
}

std::shared_ptr<EventTapPort> SimEventTapService::createTap(const EventTapParameters& parameters,
                                                            Callback callback) {
    std::shared_ptr<Port> port;
    bool registerTeardown = false;
    std::function<bool()> gate;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        gate = trustGate_;
    }
    // Asked outside the lock: the gate belongs to another simulated service.
    const bool trusted = !gate || gate();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        requests_.push_back(parameters);
        if (tapsAllowed_ && trusted) {
            port = std::make_shared<Port>(parameters, std::move(callback));
            ports_.push_back(port);
            if (parameters.placement == tap::kHeadInsertEventTap) {
                chain_.push_front(port);
            } else {
                chain_.push_back(port);
            }
            registerTeardown = !endsWithContext_;
            endsWithContext_ = true;
        }
    }
    if (!port) {
        simLog().info("event tap refused");
        return nullptr;
    }
    if (registerTeardown) {
        // Tap threads run until their loop stops; the simulated system ends
        // them when it goes, as a real process exit would.
        Context::current().onShutdown([weak = weak_from_this()] {
            if (auto service = weak.lock()) {
                service->removeAllTaps();
            }
        });
    }
    simLog().info("event tap installed");
    return port;
}

void SimEventTapService::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    if (auto ours = std::dynamic_pointer_cast<Port>(port)) {
        ours->attach(RunLoop::current());
    }
}

std::vector<std::shared_ptr<SimEventTapService::Port>> SimEventTapService::chain() const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::shared_ptr<Port>> live;
    for (const auto& port : chain_) {
        if (!port->isRemoved()) {
            live.push_back(port);
        }
    }
    return live;
}

TapDisposition SimEventTapService::deliver(const std::shared_ptr<Port>& port, const TapEvent& event,
                                           bool evenIfDisabled) {
    struct Answer {
        Semaphore answered{0};
        TapDisposition disposition = TapDisposition::pass;
    };
    auto answer = std::make_shared<Answer>();
    bool posted = port->post(event, evenIfDisabled, [answer](TapDisposition disposition) {
        answer->disposition = disposition;
        answer->answered.signal();
    });
    if (!posted) {
        return TapDisposition::pass;
    }
    answer->answered.wait();
    return answer->disposition;
}

SimEventTapService::Outcome SimEventTapService::inject(const TapEvent& event) {
    Outcome outcome = Outcome::passed;
    for (const auto& port : chain()) {
        if (port->wants(event.type) && deliver(port, event, false) == TapDisposition::drop) {
            outcome = Outcome::swallowed;
            break;
        }
    }
    std::string description = describe(event);
    simLog().info("%{public}s %{public}s", description, outcomeText(outcome));
    std::lock_guard<std::mutex> guard(mutex_);
    deliveries_.push_back(Delivery{event, outcome, std::move(description)});
    return outcome;
}

void SimEventTapService::disableTap(DisableReason reason) {
    const bool timeout = reason == DisableReason::byTimeout;
    TapEvent notification;
    notification.type = timeout ? tap::kTapDisabledByTimeout : tap::kTapDisabledByUserInput;
    for (const auto& port : chain()) {
        if (port->disableBySystem()) {
            simLog().info(timeout ? "event tap disabled by timeout"
                                  : "event tap disabled by user input");
            deliver(port, notification, true);
        }
    }
}

void SimEventTapService::removeAllTaps() {
    std::vector<std::shared_ptr<Port>> ports;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ports = ports_;
    }
    for (const auto& port : ports) {
        if (auto loop = port->removeAndTakeLoop()) {
            loop->stop();
        }
    }
}

std::vector<SimEventTapService::Delivery> SimEventTapService::deliveries() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return deliveries_;
}

std::vector<EventTapParameters> SimEventTapService::requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
}

std::vector<SimEventTapService::TapInfo> SimEventTapService::taps() const {
    std::vector<std::shared_ptr<Port>> ports;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ports = ports_;
    }
    std::vector<TapInfo> out;
    for (const auto& port : ports) {
        out.push_back(port->info());
    }
    return out;
}

TapEvent SimEventTapService::systemDefinedEvent(std::int16_t subtype, std::int64_t data1) {
    TapEvent event;
    event.type = tap::kSystemDefinedEventType;
    event.fields = TapEvent::Fields{subtype, data1};
    return event;
}

TapEvent SimEventTapService::specialKeyEvent(std::int32_t keyCode, KeyPhase phase,
                                             KeyRepeat repeat) {
    const std::uint32_t state =
        phase == KeyPhase::down ? tap::kSpecialKeyDownState : tap::kSpecialKeyUpState;
    const std::uint32_t word = (static_cast<std::uint32_t>(keyCode) & 0xFFFF) << 16 | state << 8 |
                               (repeat == KeyRepeat::yes ? 1u : 0u);
    return systemDefinedEvent(tap::kAuxControlButtonsSubtype, word);
}

TapEvent SimEventTapService::mediaKeyEvent(MediaKey key, KeyPhase phase, KeyRepeat repeat) {
    return specialKeyEvent(rawValue(key), phase, repeat);
}

TapEvent SimEventTapService::unconvertibleEvent() {
    TapEvent event;
    event.type = tap::kSystemDefinedEventType;
    return event;
}

std::string SimEventTapService::describe(const TapEvent& event) {
    if (event.type != tap::kSystemDefinedEventType) {
        return "event type " + std::to_string(event.type);
    }
    if (!event.fields) {
        return "unconvertible system-defined event";
    }
    if (event.fields->subtype != tap::kAuxControlButtonsSubtype) {
        return "system-defined subtype " + std::to_string(event.fields->subtype);
    }
    const auto word = static_cast<std::uint32_t>(event.fields->data1);
    const auto code = static_cast<std::int32_t>(word >> 16);
    const std::uint32_t state = (word >> 8) & 0xFF;
    std::string text;
    if (auto key = mediaKeyFromRawValue(code)) {
        text = std::string(toString(*key));
    } else {
        text = "special key " + std::to_string(code);
    }
    if (state == tap::kSpecialKeyDownState) {
        text += " down";
    } else if (state == tap::kSpecialKeyUpState) {
        text += " up";
    } else {
        text += " state " + std::to_string(state);
    }
    if ((word & 1) != 0) {
        text += " repeat";
    }
    return text;
}

}  // namespace tavlo
