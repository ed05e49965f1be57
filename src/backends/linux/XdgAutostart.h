#pragma once

#include <string>

#include "platform/LoginItems.h"

namespace tavlo {

// Launch at login on a Linux desktop: the XDG autostart entry
// `$XDG_CONFIG_HOME/autostart/app.tavlo.Tavlo.desktop` (`~/.config` when the
// variable is unset or not absolute). Main thread.
//
// - status() is read back from the file each time: enabled while it exists
//   and the desktop has not turned it off (`Hidden=true`,
//   `X-GNOME-Autostart-enabled=false`); notRegistered otherwise.
// - registerMainApp() writes the entry (atomically, through a file beside it
//   and a rename) unless an enabled one is already there: a file the user
//   edited stays as it is. A turned-off entry is rewritten.
// - unregisterMainApp() removes the entry; a missing one is no failure.
// - openSystemSettingsLoginItems() does nothing: desktops keep their startup
//   applications in different places.
class XdgAutostart final : public LoginItems {
  public:
    // `executable` is what the entry's Exec line starts; an empty
    // `configHome` is the environment's.
    explicit XdgAutostart(std::string executable = "tavlo", std::string configHome = {});

    // The entry's path.
    std::string entryPath() const;
    // The entry as written.
    std::string entryText() const;

    LoginItemStatus status() override;
    bool registerMainApp(std::string& error) override;
    bool unregisterMainApp(std::string& error) override;
    void openSystemSettingsLoginItems() override {}

  private:
    const std::string executable_;
    const std::string configHome_;
};

}  // namespace tavlo
