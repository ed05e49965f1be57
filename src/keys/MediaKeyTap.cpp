#include "keys/MediaKeyTap.h"

#include "base/Identity.h"
#include "base/RunLoop.h"
#include "base/Semaphore.h"
#include "base/Thread.h"

namespace tavlo {

namespace {

namespace tap = EventTapConstants;

constexpr std::string_view kThreadSuffix = ".media-key-tap";

// Only system-defined events reach the callback, so ordinary typing never does.
EventTapParameters tapParameters() {
    EventTapParameters parameters;
    parameters.location = tap::kSessionEventTap;
    parameters.placement = tap::kHeadInsertEventTap;
    parameters.options = tap::kTapOptionDefault;
    parameters.eventMask = std::uint64_t{1} << tap::kSystemDefinedEventType;
    return parameters;
}

bool isDisabledNotification(std::uint32_t type) {
    return type == tap::kTapDisabledByTimeout || type == tap::kTapDisabledByUserInput;
}

}  // namespace

// The start() handshake: `installed` is written by the tap thread before it
// signals and read by the caller after the wait.
struct MediaKeyTap::Handshake {
    Semaphore reported{0};
    bool installed = false;
};

MediaKeyTap::MediaKeyTap(EventTapService& taps) : taps_(taps) {}

void MediaKeyTap::setDelegate(std::weak_ptr<MediaKeyTapDelegate> delegate) {
    std::lock_guard<std::mutex> guard(delegateLock_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<MediaKeyTapDelegate> MediaKeyTap::currentDelegate() const {
    std::lock_guard<std::mutex> guard(delegateLock_);
    return delegate_.lock();
}

std::string MediaKeyTap::threadName() {
    return queueLabel(kThreadSuffix);
}

bool MediaKeyTap::start() {
    if (isRunning_) {
        return true;
    }
    auto handshake = std::make_shared<Handshake>();
    Thread::detach(threadName(), QualityOfService::userInteractive,
                   [weakSelf = weak_from_this(), handshake] { runTapThread(weakSelf, handshake); });
    handshake->reported.wait();
    return handshake->installed;
}

void MediaKeyTap::runTapThread(const std::weak_ptr<MediaKeyTap>& weakSelf,
                               const std::shared_ptr<Handshake>& handshake) {
    auto self = weakSelf.lock();
    if (!self) {
        handshake->reported.signal();
        return;
    }
    EventTapService& taps = self->taps_;
    // The callback holds the tap weakly: the port must not keep it alive.
    std::shared_ptr<EventTapPort> port =
        taps.createTap(tapParameters(), [weakSelf](const TapEvent& event) {
            auto owner = weakSelf.lock();
            return owner ? owner->handle(event) : TapDisposition::pass;
        });
    if (!port) {
        // Usually a missing Accessibility permission; the caller reports it.
        self.reset();
        handshake->reported.signal();
        return;
    }
    std::shared_ptr<RunLoop> loop = RunLoop::current();
    {
        std::lock_guard<std::mutex> guard(self->portLock_);
        self->machPort_ = port;
    }
    self->tapRunLoop_ = loop;
    taps.attachToCurrentRunLoop(port);
    handshake->installed = true;
    self->isRunning_ = true;
    // While the loop runs, only the callback's weak reference remains.
    self.reset();
    handshake->reported.signal();
    loop->run();
    // The loop returns after stop(): the thread's hold on the port ends here.
    port.reset();
}

void MediaKeyTap::stop() {
    if (!isRunning_) {
        return;
    }
    std::shared_ptr<EventTapPort> port;
    {
        std::lock_guard<std::mutex> guard(portLock_);
        port = machPort_;
    }
    if (!port || !tapRunLoop_) {
        return;
    }
    isRunning_ = false;
    tapRunLoop_->perform([port] {
        port->setEnabled(false);
        port->invalidate();
        RunLoop::current()->stop();
    });
    tapRunLoop_->wakeUp();
    {
        std::lock_guard<std::mutex> guard(portLock_);
        machPort_.reset();
    }
    tapRunLoop_.reset();
}

TapDisposition MediaKeyTap::handle(const TapEvent& event) {
    if (isDisabledNotification(event.type)) {
        // The system turned the tap off (a slow callback, secure input): turn it
        // back on at once.
        std::shared_ptr<EventTapPort> port;
        {
            std::lock_guard<std::mutex> guard(portLock_);
            port = machPort_;
        }
        if (port) {
            port->setEnabled(true);
        }
        return TapDisposition::pass;
    }
    if (event.type != tap::kSystemDefinedEventType || !event.fields ||
        event.fields->subtype != tap::kAuxControlButtonsSubtype) {
        return TapDisposition::pass;
    }
    std::optional<DecodedKey> decoded = decode(event.fields->data1);
    if (!decoded) {
        return TapDisposition::pass;
    }
    std::shared_ptr<MediaKeyTapDelegate> delegate = currentDelegate();
    if (!delegate) {
        return TapDisposition::pass;
    }
    bool consume =
        delegate->mediaKeyTap(*this, decoded->key, decoded->isKeyDown, decoded->isRepeat);
    return consume ? TapDisposition::drop : TapDisposition::pass;
}

std::optional<MediaKeyTap::DecodedKey> MediaKeyTap::decode(std::int64_t data1) {
    constexpr std::uint32_t kKeyCodeMask = 0xFFFF0000;
    constexpr std::uint32_t kKeyStateMask = 0xFF00;
    constexpr std::uint32_t kRepeatBit = 0x1;
    const auto word = static_cast<std::uint32_t>(data1);
    const auto code = static_cast<std::int32_t>((word & kKeyCodeMask) >> 16);
    std::optional<MediaKey> key = mediaKeyFromRawValue(code);
    if (!key) {
        return std::nullopt;
    }
    return DecodedKey{*key, (word & kKeyStateMask) >> 8 == tap::kSpecialKeyDownState,
                      (word & kRepeatBit) != 0};
}

}  // namespace tavlo
