#pragma once

#include <string_view>

namespace tavlo {

// Opening the application at login, through the system's login items. The
// system keeps the state; nothing is cached here. Main thread.
class LaunchAtLogin {
  public:
    static constexpr std::string_view kToggleFailed = "Launch at login toggle failed: %{public}s";

    LaunchAtLogin() = delete;

    // Whether the application's login item is enabled.
    static bool isEnabled();
    // Unregisters an enabled login item; registers in every other state
    // (including one that waits for the user's approval). A failure is logged
    // (category "launch-at-login"); when the system then needs the user's
    // approval, the Login Items page of the system's settings opens.
    static void toggle();
};

}  // namespace tavlo
