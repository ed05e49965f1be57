#pragma once

#include <QEvent>
#include <QWindow>

#include <optional>

#include "platform/InputEvent.h"

namespace tavlo {

// Qt's mouse and key events as the platform's input events: mouse presses
// and releases of the left and right buttons, and key presses with the
// platform's virtual key codes for the keys the panel handles (Tab, Return,
// Space, keypad Enter, the arrows, Escape and the letters) and its modifier
// flags. Other events give none.
namespace QtInputEvents {
std::optional<InputEvent> translate(const QEvent& event, QWindow* window);
}  // namespace QtInputEvents

}  // namespace tavlo
