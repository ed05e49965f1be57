#include "base/Timer.h"

#include "base/Context.h"
#include "base/MainQueue.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
// The context's firing observer.
struct TimerFiringObserver {
    std::function<void(const Timer&)> observer;
};
}  // namespace

void Timer::setFiringObserver(std::function<void(const Timer&)> observer) {
    Context::current().get<TimerFiringObserver>().observer = std::move(observer);
}

std::shared_ptr<Timer> Timer::scheduled(Duration interval, Duration tolerance, Repeats repeats,
                                        std::function<void()> fire) {
    TAVLO_CHECK_MAIN_THREAD("Timer");
    auto timer = std::make_shared<Timer>(Key{}, interval, tolerance, repeats, std::move(fire));
    timer->arm(runtime().now() + interval);
    return timer;
}

Timer::Timer(Key, Duration interval, Duration tolerance, Repeats repeats,
             std::function<void()> fire)
    : interval_(interval), tolerance_(tolerance), repeats_(repeats), fire_(std::move(fire)) {}

Timer::~Timer() {
    if (valid_ && scheduledID_ != 0 && Context::hasCurrent()) {
        runtime().cancel(scheduledID_);
    }
}

void Timer::arm(TimePoint when) {
    fireDate_ = when;
    std::weak_ptr<Timer> weak = weak_from_this();
    scheduledID_ = runtime().schedule(when, [weak] {
        MainQueue::shared().async([weak] {
            if (auto timer = weak.lock()) {
                timer->fired();
            }
        });
    });
}

void Timer::fired() {
    if (!valid_) {
        return;
    }
    scheduledID_ = 0;
    if (repeats_ == Repeats::repeating) {
        // A late firing does not bunch up: the next one is a period after the
        // later of the planned date and now.
        TimePoint next = fireDate_ + interval_;
        TimePoint current = runtime().now();
        arm(next > current ? next : current + interval_);
    } else {
        valid_ = false;
    }
    // The callback may invalidate or release the timer.
    auto keep = shared_from_this();
    if (const auto& observer = Context::current().get<TimerFiringObserver>().observer) {
        observer(*this);
    }
    fire_();
}

void Timer::invalidate() {
    TAVLO_CHECK_MAIN_THREAD("Timer");
    if (!valid_) {
        return;
    }
    valid_ = false;
    if (scheduledID_ != 0) {
        runtime().cancel(scheduledID_);
        scheduledID_ = 0;
    }
}

}  // namespace tavlo
