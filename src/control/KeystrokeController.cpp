#include "control/KeystrokeController.h"

#include <utility>

#include "control/RunningPlayer.h"
#include "platform/KeyEventPoster.h"
#include "platform/Platform.h"

namespace tavlo {

KeystrokeController::KeystrokeController(TargetApp targetApp, KeyMap keyMap)
    : targetApp_(std::move(targetApp)), keyMap_(std::move(keyMap)) {}

void KeystrokeController::playPause() {
    post(keyMap_.playPause);
}

void KeystrokeController::nextTrack() {
    post(keyMap_.next);
}

void KeystrokeController::previousTrack() {
    post(keyMap_.previous);
}

void KeystrokeController::post(const KeyStroke& stroke) {
    if (auto running = runningPlayerForCommand(targetApp_, log_)) {
        postKeyStroke(stroke, running->processIdentifier);
    }
}

void KeystrokeController::postKeyStroke(const KeyStroke& stroke, std::int32_t pid) {
    KeyEventPoster& poster = *platform().keyEvents;
    for (bool keyDown : {true, false}) {
        auto event =
            poster.createKeyboardEvent(EventSourceState::hidSystem, stroke.keyCode, keyDown);
        if (!event) {
            continue;
        }
        // The whole mask replaces the source's flags, so 0 means no modifier.
        event->flags = stroke.eventFlags();
        poster.postToPid(*event, pid);
    }
}

}  // namespace tavlo
