#include "backends/macos/MacEventTapService.h"

#import <AppKit/AppKit.h>
#include <ApplicationServices/ApplicationServices.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "base/CurrentThread.h"
#include "base/Identity.h"
#include "base/RunLoop.h"

namespace tavlo {

namespace {

TapEvent toTapEvent(CGEventType type, CGEventRef event) {
    TapEvent tapEvent;
    tapEvent.type = static_cast<std::uint32_t>(type);
    if (type == kCGEventTapDisabledByTimeout || type == kCGEventTapDisabledByUserInput) {
        return tapEvent;
    }
    @autoreleasepool {
        NSEvent* appKitEvent = [NSEvent eventWithCGEvent:event];
        if (appKitEvent != nil && appKitEvent.type == NSEventTypeSystemDefined) {
            tapEvent.fields = TapEvent::Fields{static_cast<std::int16_t>(appKitEvent.subtype),
                                               static_cast<std::int64_t>(appKitEvent.data1)};
        }
    }
    return tapEvent;
}

}  // namespace

class MacEventTapPort final : public EventTapPort,
                              public std::enable_shared_from_this<MacEventTapPort> {
  public:
    explicit MacEventTapPort(EventTapService::Callback callback) : callback_(std::move(callback)) {}

    ~MacEventTapPort() override { invalidate(); }

    // Creates the system's tap; false when refused.
    bool install(const EventTapParameters& p) {
        port_ = CGEventTapCreate(static_cast<CGEventTapLocation>(p.location),
                                 static_cast<CGEventTapPlacement>(p.placement),
                                 static_cast<CGEventTapOptions>(p.options),
                                 static_cast<CGEventMask>(p.eventMask),
                                 &MacEventTapPort::tapCallback, this);
        return port_ != nullptr;
    }

    void setEnabled(bool enabled) override {
        std::lock_guard<std::mutex> guard(mutex_);
        if (port_ != nullptr && !invalidated_) {
            CGEventTapEnable(port_, enabled);
        }
    }

    bool isEnabled() const override {
        std::lock_guard<std::mutex> guard(mutex_);
        return port_ != nullptr && !invalidated_ && CGEventTapIsEnabled(port_);
    }

    void invalidate() override {
        std::thread helper;
        CFRunLoopRef helperLoop = nullptr;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (invalidated_ || port_ == nullptr) {
                invalidated_ = true;
                return;
            }
            invalidated_ = true;
            CGEventTapEnable(port_, false);
            CFMachPortInvalidate(port_);
            helper = std::move(helper_);
            helperLoop = helperLoop_;
            helperLoop_ = nullptr;
            answered_.notify_all();
        }
        if (helperLoop != nullptr) {
            CFRunLoopPerformBlock(helperLoop, kCFRunLoopDefaultMode, ^{
              CFRunLoopStop(CFRunLoopGetCurrent());
            });
            CFRunLoopWakeUp(helperLoop);
            CFRelease(helperLoop);
        }
        if (helper.joinable()) {
            helper.join();
        }
        std::lock_guard<std::mutex> guard(mutex_);
        if (source_ != nullptr) {
            CFRelease(source_);
            source_ = nullptr;
        }
        CFRelease(port_);
        port_ = nullptr;
    }

    // Starts the helper loop with the port's source; events go to `loop`.
    void attach(std::shared_ptr<RunLoop> loop) {
        std::promise<void> started;
        std::future<void> ready = started.get_future();
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (invalidated_ || port_ == nullptr || helper_.joinable()) {
                return;
            }
            target_ = std::move(loop);
            source_ = CFMachPortCreateRunLoopSource(kCFAllocatorDefault, port_, 0);
            if (source_ == nullptr) {
                return;
            }
            helper_ = std::thread([this, &started] { runHelper(started); });
        }
        ready.wait();
    }

  private:
    // The helper thread: publishes its loop (unless the port is already
    // invalidated, when it ends at once), then runs it until stopped.
    void runHelper(std::promise<void>& started) {
        setCurrentThreadName(queueLabel(".event-tap"));
        CFRunLoopRef current = CFRunLoopGetCurrent();
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (invalidated_) {
                started.set_value();
                return;
            }
            CFRunLoopAddSource(current, source_, kCFRunLoopCommonModes);
            CFRetain(current);
            helperLoop_ = current;
        }
        started.set_value();
        for (;;) {
            CFRunLoopRunResult result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0e10, false);
            if (result == kCFRunLoopRunStopped || result == kCFRunLoopRunFinished) {
                break;
            }
        }
    }

    static CGEventRef tapCallback(CGEventTapProxy, CGEventType type, CGEventRef event,
                                  void* refcon) {
        auto* self = static_cast<MacEventTapPort*>(refcon);
        TapDisposition disposition = self->answer(toTapEvent(type, event));
        return disposition == TapDisposition::drop ? nullptr : event;
    }

    // Helper thread: has the callback run on the target loop and waits for it.
    TapDisposition answer(const TapEvent& event) {
        struct Pending {
            bool done = false;
            TapDisposition disposition = TapDisposition::pass;
        };
        auto pending = std::make_shared<Pending>();
        std::shared_ptr<RunLoop> target;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (invalidated_ || !target_) {
                return TapDisposition::pass;
            }
            target = target_;
        }
        std::weak_ptr<MacEventTapPort> weakSelf = weak_from_this();
        target->perform([weakSelf, pending, event] {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            TapDisposition disposition = self->callback_(event);
            std::lock_guard<std::mutex> guard(self->mutex_);
            pending->disposition = disposition;
            pending->done = true;
            self->answered_.notify_all();
        });
        target->wakeUp();
        std::unique_lock<std::mutex> lock(mutex_);
        auto limit = std::chrono::duration<double>(MacEventTapService::kAnswerLimitSeconds);
        answered_.wait_for(lock, limit, [&] { return pending->done || invalidated_; });
        return pending->done ? pending->disposition : TapDisposition::pass;
    }

    const EventTapService::Callback callback_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    CFMachPortRef port_ = nullptr;
    CFRunLoopSourceRef source_ = nullptr;
    CFRunLoopRef helperLoop_ = nullptr;
    std::thread helper_;
    std::shared_ptr<RunLoop> target_;
    bool invalidated_ = false;
};

std::shared_ptr<EventTapPort> MacEventTapService::createTap(const EventTapParameters& parameters,
                                                            Callback callback) {
    auto port = std::make_shared<MacEventTapPort>(std::move(callback));
    if (!port->install(parameters)) {
        return nullptr;
    }
    return port;
}

void MacEventTapService::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    if (auto* macPort = dynamic_cast<MacEventTapPort*>(port.get())) {
        macPort->attach(RunLoop::current());
    }
}

}  // namespace tavlo
