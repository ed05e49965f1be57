#include "backends/linux/RunLoopTapPort.h"

#include <utility>

#include "base/RunLoop.h"

namespace tavlo {

RunLoopTapPort::RunLoopTapPort(EventTapService::Callback callback)
    : callback_(std::move(callback)) {}

void RunLoopTapPort::attach(std::shared_ptr<RunLoop> loop) {
    std::lock_guard<std::mutex> guard(loopLock_);
    loop_ = std::move(loop);
}

void RunLoopTapPort::deliver(const TapEvent& event) {
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard<std::mutex> guard(loopLock_);
        loop = loop_;
    }
    if (!loop || !enabled_ || invalidated_) {
        return;
    }
    loop->perform([weak = weak_from_this(), event] {
        auto self = weak.lock();
        if (self && !self->invalidated_ && self->enabled_) {
            self->callback_(event);
        }
    });
    loop->wakeUp();
}

void RunLoopTapPort::invalidate() {
    if (invalidated_.exchange(true)) {
        return;
    }
    enabled_ = false;
    release();
    std::lock_guard<std::mutex> guard(loopLock_);
    loop_.reset();
}

}  // namespace tavlo
