#include "backends/linux/LinuxKeyCapture.h"

#include <optional>
#include <string>
#include <utility>

#include "backends/linux/MediaKeyTapEvent.h"
#include "backends/linux/PortalShortcuts.h"
#include "backends/linux/X11KeyGrab.h"
#include "base/Logger.h"

namespace tavlo {

namespace {

constexpr const char* kCaptureX11 = "Key capture: X11 key grabs";
constexpr const char* kCaptureCommands =
    "Key capture: none; the media keys reach Tavlo through the commands bound to them";

}  // namespace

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

std::shared_ptr<EventTapPort> LinuxKeyCapture::createTap(const EventTapParameters& parameters,
                                                         Callback callback) {
    Capture capture = Capture::commandsOnly;
    std::shared_ptr<EventTapPort> port;
    if (portal_ && (port = portal_->createTap(parameters, callback))) {
        capture = Capture::portal;
    } else if (grab_ && (port = grab_->createTap(parameters, callback))) {
        capture = Capture::x11;
        Logger("keys").info(kCaptureX11);
    } else {
        Logger("keys").info(kCaptureCommands);
    }
    std::string heldKey;
    if (capture == Capture::commandsOnly && grab_) {
        if (std::optional<X11KeyGrab::Refusal> refusal = grab_->refusal();
            refusal && refusal->reason == X11KeyGrab::Refusal::Reason::keyTaken) {
            heldKey = refusal->keyName;
        }
    }
    std::lock_guard<std::mutex> guard(mutex_);
    commandCallback_ = std::move(callback);
    capture_ = capture;
    heldKey_ = std::move(heldKey);
    return port;
}

void LinuxKeyCapture::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    // Each source takes only its own ports.
    if (portal_) {
        portal_->attachToCurrentRunLoop(port);
    }
    if (grab_) {
        grab_->attachToCurrentRunLoop(port);
    }
}

}  // namespace tavlo
