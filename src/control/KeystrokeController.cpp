#include "control/KeystrokeController.h"

#include <utility>

#include "control/RunningPlayer.h"
#include "platform/KeyEventPoster.h"

namespace tavlo {

KeystrokeController::KeystrokeController(TargetApp targetApp, KeyMap keyMap, Services services)
    : targetApp_(std::move(targetApp)), keyMap_(std::move(keyMap)), services_(services) {}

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
    if (auto running = runningPlayerForCommand(services_.workspace, targetApp_, log_)) {
        postKeyStroke(services_.keyEvents, stroke, running->processIdentifier);
    }
}

void KeystrokeController::postKeyStroke(KeyEventPoster& poster, const KeyStroke& stroke,
                                        std::int32_t pid) {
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
