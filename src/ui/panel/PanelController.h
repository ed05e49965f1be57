#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Logger.h"
#include "ui/panel/PanelViewModel.h"

namespace tavlo {

class AudioActivity;
class NowPlaying;
class WebTabDetection;

// The drop-down panel's controller. Main thread only; made with create() and
// held by the coordinator. Every callback and answer it waits for holds it
// weakly and does nothing once it is gone.
//
// One class, two halves:
// - The model half (here): the operations that compute the panel's state in
//   `viewModel()`, from permissions, the routing choice, Automation consent,
//   the tab scans and player detection, plus what opening and closing the
//   panel does to that state and to the services that feed it (openModel(),
//   closeModel()).
// - The window half: building, placing, showing and dismissing the panel
//   window, its event monitors and keyboard handling. toggle() and close()
//   there call openModel() and closeModel() around the window's own steps.
class PanelController : public std::enable_shared_from_this<PanelController> {
  public:
    static constexpr std::string_view kScriptingPlayerTitleSuffix = " can't hear Tavlo";
    static constexpr std::string_view kScriptingPlayerExplanation =
        "Automation is off, so play/skip won't reach it. Turn Tavlo on in Automation settings.";
    static constexpr std::string_view kBrowserTitlePrefix = "Tavlo can't see ";
    static constexpr std::string_view kBrowserTitleSuffix = "'s tabs";
    static constexpr std::string_view kBrowserExplanation =
        "Your keys still control it while it plays. Turn Tavlo on in Automation settings to "
        "also find a paused tab.";
    // Cached tab matches older than this are not shown when the panel opens.
    static constexpr double kOpeningTabFreshness = 20.0;
    // In automatic mode the card follows a session owner seen this recently.
    static constexpr double kRecentOwnerAge = 15.0;

    // A controller whose now-playing card describes the selected player (in
    // automatic mode, the one routing follows from the recent session owner)
    // and whose tab detection writes every scan result into the model and
    // re-checks the browser primer. Nothing is scanned or polled until the
    // panel opens.
    static std::shared_ptr<PanelController> create();
    ~PanelController();
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    // Receives every choice the user makes in the panel (an id, or none when
    // the user cleared the choice).
    std::function<void(const std::optional<std::string>&)> onSelectTarget;

    PanelViewModel& viewModel() { return viewModel_; }
    const PanelViewModel& viewModel() const { return viewModel_; }
    WebTabDetection& webTabDetection() { return *webTabDetection_; }
    AudioActivity& audioActivity() { return *audioActivity_; }
    NowPlaying& nowPlaying() { return *nowPlaying_; }

    // ---- The model half -----------------------------------------------------

    // The Accessibility warning from the trust and the key tap's state; the
    // stale flag counts only when not trusted.
    void setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale = false);
    // The routing choice as the coordinator reports it; writes nothing else.
    void setSelection(const std::optional<std::string>& id);
    // The user picked a row (or cleared the pick): a haptic tap when the
    // choice changes, the model, `onSelectTarget`, the Automation warning.
    void commitSelection(const std::optional<std::string>& id);
    // Asks for the selected player's Automation consent (or its tab's
    // browser's) and shows the warning when it is denied. A key-stroke player,
    // the automatic choice or no choice clear the warning at once. Answers are
    // applied as they arrive: the last to arrive wins.
    void refreshAutomationWarning();
    // Offers browser access while no web player tab is known and the user has
    // not declined: the first running supported browser (the one that plays
    // first, then the frontmost) whose consent is not granted. Checked again
    // when the consent answers arrive.
    void refreshBrowserPrimer();
    // Asks `bundleID` for Automation consent with the system's prompt; then,
    // whatever the answer, forgets the cached consent, scans for tabs and
    // re-checks the primer.
    void requestBrowserAccess(const std::string& bundleID);
    // The user declined the offer: stored, and the row goes.
    void dismissBrowserPrimer();
    // Replaces `detectedPlayers` with a fresh detection when it arrives.
    void refreshDetectedPlayers();

    // The panel came on screen: shows the recent tabs whose browser still
    // runs, starts the feeding services, and refreshes the players, the
    // Automation warning (consent asked afresh) and the primer. While open,
    // a supported browser coming to the front asks for a tab scan, and the
    // primer-restored notification re-checks the primer.
    void openModel();
    // The panel left the screen: stops the services and the two
    // observations; the highlight, the Automation warning and the primer go.
    // Selection, players, tabs and the permission warning stay.
    void closeModel();

  private:
    PanelController();
    // The player the now-playing card describes.
    std::optional<TargetApp> cardTarget() const;
    void showAutomationWarning(std::optional<AutomationWarning> warning);
    // Shows `warning` when the answer about `bundleID` arrives and is denied;
    // clears the row for any other answer.
    void warnIfDenied(const std::string& bundleID, AutomationWarning warning);
    void observeWhileOpen();
    void stopObserving();

    PanelViewModel viewModel_;
    std::shared_ptr<NowPlaying> nowPlaying_;
    std::shared_ptr<AudioActivity> audioActivity_;
    std::shared_ptr<WebTabDetection> webTabDetection_;
    // Present while the panel is open.
    std::optional<std::uint64_t> primerRestoredObserver_;
    std::optional<std::uint64_t> browserActivationObserver_;
    Logger log_{"panel"};
};

}  // namespace tavlo
