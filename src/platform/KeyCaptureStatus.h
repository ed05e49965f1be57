#pragma once

#include <string>

namespace tavlo {

// How the media keys reach Tavlo on a desktop that offers more than one way
// (Linux: the desktop portal's global shortcuts, a key grab on the X11
// display, or the commands the user binds). Absent where the event tap is the
// only way (macOS), whose Accessibility grant says it all. Any thread.
class KeyCaptureStatus {
  public:
    enum class Way { portal, x11, commandsOnly };
    struct Report {
        // What takes the keys since the tap last started; before any start,
        // the commands alone.
        Way way = Way::commandsOnly;
        // The key another program holds, by its name ("XF86AudioPlay"), when
        // that refused the capture; empty otherwise.
        std::string heldKey;
        bool operator==(const Report&) const = default;
    };

    virtual ~KeyCaptureStatus() = default;
    virtual Report keyCaptureReport() const = 0;
};

}  // namespace tavlo
