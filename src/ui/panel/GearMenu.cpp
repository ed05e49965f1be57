#include "ui/panel/GearMenu.h"

#include "lifecycle/LaunchAtLogin.h"
#include "lifecycle/UpdaterController.h"
#include "platform/AboutPanel.h"
#include "platform/ApplicationShell.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"

namespace tavlo {

namespace {

constexpr char kAbout[] = "About Tavlo";
constexpr char kCheckForUpdates[] = "Check for Updates\u2026";
constexpr char kUpdateAutomatically[] = "Update Automatically";
constexpr char kLookForPlayers[] = "Look for Players in a Browser";
constexpr char kLaunchAtLogin[] = "Launch at Login";

Menu::Item item(const char* title, const std::function<void()>& action, bool checked = false) {
    Menu::Item out;
    out.title = title;
    out.action = action;
    out.isChecked = checked;
    return out;
}

}  // namespace

Menu GearMenu::make(const GearMenuState& state, const GearMenuActions& actions) {
    Menu menu;
    menu.items.push_back(item(kAbout, actions.showAbout));
    if (state.updaterAvailable) {
        menu.items.push_back(item(kCheckForUpdates, actions.checkForUpdates));
        menu.items.push_back(item(kUpdateAutomatically, actions.toggleAutomaticUpdates,
                                  state.automaticallyChecksForUpdates));
    }
    if (state.browserAccessDismissed) {
        menu.items.push_back(item(kLookForPlayers, actions.restoreBrowserPrimer));
    }
    menu.items.push_back(
        item(kLaunchAtLogin, actions.toggleLaunchAtLogin, state.launchAtLoginEnabled));
    return menu;
}

GearMenuState GearMenu::current() {
    GearMenuState state;
    const UpdaterController& updater = UpdaterController::shared();
    state.updaterAvailable = updater.isAvailable();
    state.automaticallyChecksForUpdates = updater.automaticallyChecksForUpdates();
    state.browserAccessDismissed = Preferences::browserAccessDismissed();
    state.launchAtLoginEnabled = LaunchAtLogin::isEnabled();
    return state;
}

GearMenuServices GearMenuServices::of(const Platform& platform) {
    return {*platform.shell, platform.aboutPanel.get(), *platform.notifications};
}

GearMenuActions GearMenu::standardActions(const GearMenuServices& services) {
    GearMenuActions actions;
    actions.showAbout = [shell = &services.shell, about = services.aboutPanel] {
        shell->activate();
        if (about) {
            about->orderFrontStandardAboutPanel();
        }
    };
    actions.checkForUpdates = [] { UpdaterController::shared().checkForUpdates(); };
    actions.toggleAutomaticUpdates = [] {
        UpdaterController& updater = UpdaterController::shared();
        updater.setAutomaticallyChecksForUpdates(!updater.automaticallyChecksForUpdates());
    };
    actions.restoreBrowserPrimer = [notifications = &services.notifications] {
        Preferences::setBrowserAccessDismissed(false);
        notifications->post(Notification{Preferences::tavloBrowserPrimerRestored, {}});
    };
    actions.toggleLaunchAtLogin = [] { LaunchAtLogin::toggle(); };
    return actions;
}

}  // namespace tavlo
