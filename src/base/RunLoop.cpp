#include "base/RunLoop.h"

#include "base/Context.h"

namespace tavlo {

namespace {
struct LoopBinding {
    Runtime* runtime = nullptr;
    std::shared_ptr<RunLoop> loop;
};
thread_local LoopBinding tlsLoop;
}  // namespace

RunLoop::RunLoop(Key) : runtime_(runtime()) {}

std::shared_ptr<RunLoop> RunLoop::current() {
    Runtime* rt = &runtime();
    if (tlsLoop.runtime != rt || !tlsLoop.loop) {
        tlsLoop = LoopBinding{rt, std::make_shared<RunLoop>(Key{})};
    }
    return tlsLoop.loop;
}

void RunLoop::run() {
    Runtime::Waiter& me = runtime_.self();
    auto lk = runtime_.lock();
    waiter_ = &me;
    running_ = true;
    for (;;) {
        if (!blocks_.empty()) {
            Task block = std::move(blocks_.front());
            blocks_.pop_front();
            lk.unlock();
            block();
            block = nullptr;
            lk.lock();
            continue;
        }
        if (stopRequested_) {
            stopRequested_ = false;
            break;
        }
        runtime_.wait(
            lk, me, [this] { return !blocks_.empty() || stopRequested_; }, std::nullopt);
    }
    running_ = false;
    waiter_ = nullptr;
}

void RunLoop::stop() {
    auto lk = runtime_.lock();
    stopRequested_ = true;
    if (waiter_ != nullptr) {
        runtime_.wake(*waiter_);
    }
}

void RunLoop::perform(Task block) {
    auto lk = runtime_.lock();
    blocks_.push_back(std::move(block));
    if (waiter_ != nullptr) {
        runtime_.wake(*waiter_);
    }
}

void RunLoop::wakeUp() {
    auto lk = runtime_.lock();
    if (waiter_ != nullptr) {
        runtime_.wake(*waiter_);
    }
}

bool RunLoop::isRunning() const {
    auto lk = runtime_.lock();
    return running_;
}

}  // namespace tavlo
