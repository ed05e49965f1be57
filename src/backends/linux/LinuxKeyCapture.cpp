#include "backends/linux/LinuxKeyCapture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "backends/linux/LinuxKeyCaptureTrust.h"
#include "backends/linux/MediaKeyTapEvent.h"
#include "backends/linux/PortalShortcuts.h"
#include "backends/linux/X11KeyGrab.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/RunLoop.h"

namespace tavlo {

namespace {

constexpr const char* kCaptureX11 = "Key capture: X11 key grabs";
constexpr const char* kCaptureCommands =
    "Key capture: none; the media keys reach Tavlo through the commands bound to them";

}  // namespace

// The port the tap holds while the portal decides: the portal's port first,
// the grab's in its place when the portal refuses. It forwards to whichever
// it holds and attaches a replacement to the tap's run loop.
class LinuxKeyCapture::PendingPort final : public EventTapPort {
  public:
    using Attach = std::function<void(const std::shared_ptr<EventTapPort>&)>;

    PendingPort(std::shared_ptr<EventTapPort> inner, Attach attach)
        : inner_(std::move(inner)), attach_(std::move(attach)) {}
    ~PendingPort() override { invalidate(); }

    // On the tap's thread.
    void attachHere() {
        std::shared_ptr<EventTapPort> inner;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            loop_ = RunLoop::current();
            inner = inner_;
        }
        attach_(inner);
    }
    // Puts `next` in the place of the port held; false once invalidated.
    bool replace(std::shared_ptr<EventTapPort> next) {
        std::shared_ptr<EventTapPort> previous;
        std::shared_ptr<RunLoop> loop;
        bool invalidated = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            invalidated = invalidated_;
            if (!invalidated) {
                previous = std::exchange(inner_, next);
                loop = loop_;
            }
        }
        if (invalidated) {
            next->invalidate();
            return false;
        }
        next->setEnabled(isEnabled());
        if (!loop) {
            if (previous) {
                previous->invalidate();
            }
            return true;
        }
        // The portal's port closes its session off the calling thread.
        loop->perform([attach = attach_, previous, next] {
            if (previous) {
                previous->invalidate();
            }
            attach(next);
        });
        loop->wakeUp();
        return true;
    }
    bool isInvalidated() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return invalidated_;
    }

    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (std::shared_ptr<EventTapPort> inner = current()) {
            inner->setEnabled(enabled);
        }
    }
    bool isEnabled() const override { return enabled_; }
    void invalidate() override {
        std::shared_ptr<EventTapPort> inner;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            invalidated_ = true;
            inner = std::move(inner_);
            loop_.reset();
        }
        if (inner) {
            inner->invalidate();
        }
    }

  private:
    std::shared_ptr<EventTapPort> current() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return inner_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<EventTapPort> inner_;  // guarded
    std::shared_ptr<RunLoop> loop_;        // guarded
    bool invalidated_ = false;             // guarded
    std::atomic<bool> enabled_{true};
    const Attach attach_;
};

LinuxKeyCapture::LinuxKeyCapture(std::shared_ptr<PortalShortcuts> portal,
                                 std::shared_ptr<X11KeyGrab> grab)
    : portal_(std::move(portal)), grab_(std::move(grab)) {}

LinuxKeyCapture::Capture LinuxKeyCapture::capture() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return capture_;
}

KeyCaptureStatus::Report LinuxKeyCapture::keyCaptureReport() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return {capture_, heldKey_};
}

void LinuxKeyCapture::sendCommandKey(MediaKey key) {
    Callback callback;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        callback = commandCallback_;
    }
    if (callback) {
        callback(mediaKeyTapEvent(key, true, false));
        callback(mediaKeyTapEvent(key, false, false));
    }
}

bool LinuxKeyCapture::isPending() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return pending_;
}

void LinuxKeyCapture::reportTo(std::shared_ptr<LinuxKeyCaptureTrust> trust) {
    std::lock_guard<std::mutex> guard(mutex_);
    trust_ = std::move(trust);
}

std::shared_ptr<EventTapPort> LinuxKeyCapture::createTap(const EventTapParameters& parameters,
                                                         Callback callback) {
    int request = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        commandCallback_ = callback;
        parameters_ = parameters;
        pending_ = false;
        request = ++request_;
    }
    if (portal_) {
        auto answered = std::make_shared<std::weak_ptr<PendingPort>>();
        std::shared_ptr<EventTapPort> asked = portal_->createTap(
            parameters, callback, [weak = weak_from_this(), answered, request](bool granted) {
                MainQueue::shared().async([weak, answered, request, granted] {
                    if (auto self = weak.lock()) {
                        self->portalAnswered(request, answered->lock(), granted);
                    }
                });
            });
        if (asked) {
            auto port = std::make_shared<PendingPort>(
                std::move(asked),
                [portal = portal_, grab = grab_](const std::shared_ptr<EventTapPort>& inner) {
                    portal->attachToCurrentRunLoop(inner);
                    if (grab) {
                        grab->attachToCurrentRunLoop(inner);
                    }
                });
            *answered = port;
            std::lock_guard<std::mutex> guard(mutex_);
            pending_ = true;
            return port;
        }
    }
    return settle(parameters, callback, false);
}

std::shared_ptr<EventTapPort> LinuxKeyCapture::settle(const EventTapParameters& parameters,
                                                      const Callback& callback, bool answered) {
    std::shared_ptr<EventTapPort> port;
    if (grab_ && (port = grab_->createTap(parameters, callback))) {
        Logger("keys").info(kCaptureX11);
        record(Capture::x11, {}, answered);
        return port;
    }
    Logger("keys").info(kCaptureCommands);
    std::string heldKey;
    if (grab_) {
        if (std::optional<X11KeyGrab::Refusal> refusal = grab_->refusal();
            refusal && refusal->reason == X11KeyGrab::Refusal::Reason::keyTaken) {
            heldKey = refusal->keyName;
        }
    }
    record(Capture::commandsOnly, std::move(heldKey), answered);
    return nullptr;
}

void LinuxKeyCapture::portalAnswered(int request, const std::shared_ptr<PendingPort>& port,
                                     bool granted) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (request != request_) {
            return;
        }
        if (!port || port->isInvalidated()) {
            // The tap stopped before the answer came: nothing takes the keys.
            pending_ = false;
            return;
        }
    }
    if (granted) {
        record(Capture::portal, {}, true);
        return;
    }
    Callback callback;
    EventTapParameters parameters;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        callback = commandCallback_;
        parameters = parameters_;
    }
    if (std::shared_ptr<EventTapPort> grabbed = settle(parameters, callback, true)) {
        port->replace(std::move(grabbed));
    }
}

void LinuxKeyCapture::record(Capture capture, std::string heldKey, bool answered) {
    std::shared_ptr<LinuxKeyCaptureTrust> trust;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        capture_ = capture;
        heldKey_ = std::move(heldKey);
        pending_ = false;
        trust = trust_;
    }
    const bool captured = capture != Capture::commandsOnly;
    if (trust && (captured || answered)) {
        trust->setKeysCaptured(captured);
    }
}

void LinuxKeyCapture::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    if (auto pending = std::dynamic_pointer_cast<PendingPort>(port)) {
        pending->attachHere();
        return;
    }
    // Each source takes only its own ports.
    if (portal_) {
        portal_->attachToCurrentRunLoop(port);
    }
    if (grab_) {
        grab_->attachToCurrentRunLoop(port);
    }
}

}  // namespace tavlo
