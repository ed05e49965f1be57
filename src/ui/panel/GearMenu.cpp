#include "ui/panel/GearMenu.h"

#include <string>

#include "app/Preferences.h"
#include "base/Logger.h"
#include "platform/AboutPanel.h"
#include "platform/ApplicationShell.h"
#include "platform/LoginItems.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/SoftwareUpdater.h"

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
    auto& updater = platform().softwareUpdater;
    state.updaterAvailable = updater != nullptr;
    state.automaticallyChecksForUpdates = updater && updater->automaticallyChecksForUpdates();
    state.browserAccessDismissed = Preferences::browserAccessDismissed();
    auto& login = platform().loginItems;
    state.launchAtLoginEnabled = login && login->status() == LoginItemStatus::enabled;
    return state;
}

GearMenuActions GearMenu::standardActions() {
    GearMenuActions actions;
    actions.showAbout = [] {
        platform().shell->activate();
        if (platform().aboutPanel) {
            platform().aboutPanel->orderFrontStandardAboutPanel();
        }
    };
    actions.checkForUpdates = [] {
        if (platform().softwareUpdater) {
            platform().softwareUpdater->checkForUpdates();
        }
    };
    actions.toggleAutomaticUpdates = [] {
        if (auto& updater = platform().softwareUpdater) {
            updater->setAutomaticallyChecksForUpdates(!updater->automaticallyChecksForUpdates());
        }
    };
    actions.restoreBrowserPrimer = [] {
        Preferences::setBrowserAccessDismissed(false);
        platform().notifications->post(Notification{Preferences::tavloBrowserPrimerRestored, {}});
    };
    actions.toggleLaunchAtLogin = [] {
        auto& login = platform().loginItems;
        if (!login) {
            return;
        }
        std::string error;
        bool enabled = login->status() == LoginItemStatus::enabled;
        bool done = enabled ? login->unregisterMainApp(error) : login->registerMainApp(error);
        if (!done) {
            Logger("launch-at-login")
                .error("Launch at login could not be changed: %{public}s", error);
        }
    };
    return actions;
}

}  // namespace tavlo
