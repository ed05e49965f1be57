#include "ui/panel/PanelHostedView.h"

#include "activity/AudioActivity.h"
#include "nowplaying/NowPlaying.h"
#include "permissions/AccessibilityPermission.h"
#include "permissions/AutomationPermission.h"
#include "platform/ApplicationShell.h"
#include "ui/AppIconCache.h"
#include "ui/panel/GearMenu.h"
#include "ui/panel/PanelViewModel.h"

namespace tavlo {

PanelHostedView::PanelHostedView(PanelViewModel& model, NowPlaying& nowPlaying,
                                 AudioActivity& audioActivity, Callbacks callbacks,
                                 Services services)
    : model_(model),
      nowPlaying_(nowPlaying),
      audioActivity_(audioActivity),
      callbacks_(std::move(callbacks)),
      services_(std::move(services)) {}

PanelViewInputs PanelHostedView::inputs() const {
    return PanelViewInputs::read(model_, nowPlaying_, audioActivity_);
}

PanelViewContent PanelHostedView::content(Appearance appearance, bool reduceMotion) const {
    PanelViewInputs in = inputs();
    in.appearance = appearance;
    in.reduceMotion = reduceMotion;
    return PanelViewContent::make(in, AppIconCache::icon);
}

std::vector<Connection> PanelHostedView::observe(std::function<void()> listener) {
    auto any = [listener](const auto&) { listener(); };
    std::vector<Connection> connections;
    connections.push_back(model_.permissionWarning.observe(any));
    connections.push_back(model_.keyCapture.observe(any));
    connections.push_back(model_.automationWarning.observe(any));
    connections.push_back(model_.browserPrimer.observe(any));
    connections.push_back(model_.selectedTargetID.observe(any));
    connections.push_back(model_.isPanelOpen.observe(any));
    connections.push_back(model_.detectedPlayers.observe(any));
    connections.push_back(model_.webTabs.observe(any));
    connections.push_back(model_.keyboardHighlightedRowID.observe(any));
    // Every write, so that a picture arriving for the same track shows.
    connections.push_back(nowPlaying_.stateWritten().connect(any));
    connections.push_back(audioActivity_.activeBundleIDs().observe(any));
    return connections;
}

void PanelHostedView::clearKeyboardHighlight() {
    model_.keyboardHighlightedRowID.set(std::nullopt);
}

void PanelHostedView::performPermissionAction(PanelViewContent::PermissionAction action) {
    if (action == PanelViewContent::PermissionAction::openSystemSettings) {
        AccessibilityPermission::openSystemSettings(services_.recovery.workspace);
    } else {
        AccessibilityPermission::relaunch(services_.recovery);
    }
}

void PanelHostedView::openAutomationSettings() {
    AutomationPermission::openSettings();
}

void PanelHostedView::quit() {
    services_.recovery.shell.terminate();
}

Menu PanelHostedView::gearMenu() {
    return GearMenu::make(GearMenu::current(), GearMenu::standardActions(services_.gearMenu));
}

}  // namespace tavlo
