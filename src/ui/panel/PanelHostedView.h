#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "permissions/AccessibilityPermission.h"
#include "platform/Geometry.h"
#include "platform/HostedView.h"
#include "platform/Menu.h"
#include "ui/panel/GearMenu.h"
#include "ui/panel/PanelViewContent.h"
#include "ui/panel/PanelViewInputs.h"

namespace tavlo {

class AudioActivity;
class NowPlaying;
class PanelViewModel;

// The panel's view tree as the core hands it to a window: the three observed
// objects and what the views may do. The interface backend draws PanelView
// over it. It refers to objects that its owner (the panel controller, which
// keeps the panel for its own life) holds, and must not outlive them. Main
// thread.
class PanelHostedView final : public HostedView {
  public:
    struct Callbacks {
        std::function<void(const std::optional<std::string>&)> onSelectTarget;
        std::function<void(const std::string& bundleID)> onAllowBrowser;
        std::function<void()> onDismissBrowserPrimer;
        std::function<void(Size)> onSizeChange;
    };

    // What the notice rows, the footer and the gear's menu use; all required
    // but the about panel (see GearMenuServices).
    struct Services {
        AccessibilityPermission::RecoveryServices recovery;
        GearMenuServices gearMenu;
    };

    PanelHostedView(PanelViewModel& model, NowPlaying& nowPlaying, AudioActivity& audioActivity,
                    Callbacks callbacks, Services services);

    // What the views show now.
    PanelViewInputs inputs() const;
    PanelViewContent content(Appearance appearance, bool reduceMotion) const;
    // Calls `listener` after every change of the observed objects, as long as
    // the connections live.
    [[nodiscard]] std::vector<Connection> observe(std::function<void()> listener);

    const Callbacks& callbacks() const { return callbacks_; }
    // The pointer entered a row.
    void clearKeyboardHighlight();
    // The notice rows' and the footer's actions.
    void performPermissionAction(PanelViewContent::PermissionAction action);
    void openAutomationSettings();
    void quit();
    // The gear's menu, built afresh for each click.
    Menu gearMenu();

  private:
    PanelViewModel& model_;
    NowPlaying& nowPlaying_;
    AudioActivity& audioActivity_;
    Callbacks callbacks_;
    const Services services_;
};

}  // namespace tavlo
