#include "ui/KeyCaptureWording.h"

namespace tavlo {

namespace {

using Way = KeyCaptureStatus::Way;

constexpr const char* kHeldPrefix = "Another program holds ";
constexpr const char* kHeldSuffix =
    " (the desktop's own media keys, or another player's key helper), so Tavlo can't take the "
    "media keys. Quit it and reopen Tavlo, or bind ";
constexpr const char* kNoCapture = "This desktop offers Tavlo no way to take the media keys. Bind ";
constexpr const char* kBindSuffix = " to them in the keyboard settings.";
constexpr const char* kHeldRow = "Keys held elsewhere: Reopen Tavlo";
constexpr const char* kNoCaptureRow = "No key capture: bind the commands";
constexpr const char* kPortalLine = "Media keys: the desktop's shortcuts";
constexpr const char* kX11Line = "Media keys: grabbed on the X display";
constexpr const char* kCommandsLine = "Media keys: bind tavlo play-pause, next, previous";

}  // namespace

std::string KeyCaptureWording::statusItemWarning(const KeyCaptureStatus::Report& report) {
    if (!report.heldKey.empty()) {
        return kHeldPrefix + report.heldKey + kHeldSuffix + kCommands + kBindSuffix;
    }
    return std::string(kNoCapture) + kCommands + kBindSuffix;
}

std::string KeyCaptureWording::panelWarning(const KeyCaptureStatus::Report& report) {
    return report.heldKey.empty() ? kNoCaptureRow : kHeldRow;
}

std::string KeyCaptureWording::panelCaptureLine(const KeyCaptureStatus::Report& report) {
    switch (report.way) {
        case Way::portal:
            return kPortalLine;
        case Way::x11:
            return kX11Line;
        case Way::commandsOnly:
            return kCommandsLine;
    }
    return kCommandsLine;
}

}  // namespace tavlo
