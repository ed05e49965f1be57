#pragma once

#include <functional>

#include "platform/Menu.h"

namespace tavlo {

class AboutPanel;
class ApplicationShell;
class NotificationCenter;
struct Platform;

// What the gear's menu depends on, read at the moment of the click.
struct GearMenuState {
    bool updaterAvailable = false;
    bool automaticallyChecksForUpdates = false;
    bool browserAccessDismissed = false;
    bool launchAtLoginEnabled = false;
};

// What the standard actions use: the application shell and the default
// notification centre, required; the about panel, optional (none where the
// system has no standard one).
struct GearMenuServices {
    ApplicationShell& shell;
    AboutPanel* aboutPanel = nullptr;
    NotificationCenter& notifications;
    // The ones `platform` holds.
    static GearMenuServices of(const Platform& platform);
};

// What its items do.
struct GearMenuActions {
    std::function<void()> showAbout;
    std::function<void()> checkForUpdates;
    std::function<void()> toggleAutomaticUpdates;
    std::function<void()> restoreBrowserPrimer;
    std::function<void()> toggleLaunchAtLogin;
};

// The footer gear's menu: "About Tavlo"; the two update items only while an
// updater is available; "Look for Players in a Browser" only after the user
// declined the browser offer; "Launch at Login". No separators, no key
// equivalents; check marks as the state says.
namespace GearMenu {

Menu make(const GearMenuState& state, const GearMenuActions& actions);

// The state as the services hold it now: the update items follow
// UpdaterController::shared() (present only while its updater runs), the
// login item LaunchAtLogin, the browser offer the preferences.
GearMenuState current();
// The items' actions over the same services and `services`. Restoring the
// browser offer clears the dismissal and then posts the "primer restored"
// notification on the default centre.
GearMenuActions standardActions(const GearMenuServices& services);

}  // namespace GearMenu

}  // namespace tavlo
