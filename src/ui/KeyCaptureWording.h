#pragma once

#include <string>

#include "platform/KeyCaptureStatus.h"

namespace tavlo {

// What the status item, the panel and onboarding say of the way the media
// keys come in, on a desktop that has several (KeyCaptureStatus). Pure.
namespace KeyCaptureWording {

// The commands a user binds where no capture works, as the texts name them.
inline constexpr const char* kCommands = "tavlo play-pause, tavlo next and tavlo previous";

// The status item's tooltip while the keys do not reach Tavlo: which program
// may hold them, and the commands to bind instead.
std::string statusItemWarning(const KeyCaptureStatus::Report& report);
// The panel's warning row then (one short line).
std::string panelWarning(const KeyCaptureStatus::Report& report);
// The panel's line saying which way is in use.
std::string panelCaptureLine(const KeyCaptureStatus::Report& report);
// The card's title while routing is off: the desktop handles the keys.
inline constexpr const char* kRoutingOffTitle = "Media keys: the desktop's own handling";

}  // namespace KeyCaptureWording

}  // namespace tavlo
