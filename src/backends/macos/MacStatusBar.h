#pragma once

#include "platform/StatusBar.h"
#include "platform/WindowID.h"

namespace tavlo {

// The system status bar (NSStatusBar): each item an NSStatusItem of variable
// length whose button shows images of the bundle's resources (by name) or
// system symbols, sends its action with the application's current event, and
// opens an attached menu (an NSMenu of the Menu's items, with check marks and
// key equivalents) instead when one is set. The button's window is
// identified as kStatusWindowIDBase plus its window number. Main thread.
class MacStatusBar final : public StatusBar {
  public:
    // Far above the identifiers the interface backend gives its own windows.
    static constexpr WindowID kStatusWindowIDBase = WindowID{1} << 48;

    std::shared_ptr<StatusItem> makeStatusItem() override;
};

}  // namespace tavlo
