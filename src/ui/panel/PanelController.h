#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "activity/AudioActivity.h"
#include "base/Logger.h"
#include "base/Signal.h"
#include "nowplaying/NowPlaying.h"
#include "platform/EventMonitors.h"
#include "platform/Geometry.h"
#include "platform/NotificationCenter.h"
#include "ui/panel/PanelControl.h"
#include "ui/panel/PanelHostedView.h"
#include "ui/panel/PanelViewModel.h"
#include "web/WebTabDetection.h"

namespace tavlo {

class Haptics;
class MediaPlayerService;
class MetadataIndex;
class NotificationCenter;
class NowPlaying;
class ReduceMotionSetting;
class ScreenGeometry;
class WindowFactory;
struct Platform;
class StatusBarButton;
class TavloPanel;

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
//
// Services (Services): all required but the about panel of the gear's menu,
// the system's now-playing record and the desktop's media players.
class PanelController : public PanelControl, public std::enable_shared_from_this<PanelController> {
  public:
    static constexpr std::string_view kScriptingPlayerTitleSuffix = " can't hear Tavlo";
    static constexpr std::string_view kScriptingPlayerExplanation =
        "Automation is off, so play/skip won't reach it. Turn Tavlo on in Automation settings.";
    static constexpr std::string_view kBrowserTitlePrefix = "Tavlo can't see ";
    static constexpr std::string_view kBrowserTitleSuffix = "'s tabs";
    static constexpr std::string_view kBrowserExplanation =
        "Your keys still control it while it plays. Turn Tavlo on in Automation settings to "
        "also find a paused tab.";
    // The panel's first frame, before its content reports its size.
    static constexpr Size kInitialSize{300, 360};
    static constexpr double kCornerRadius = 17;
    // The panel's top edge sits this far below the status item.
    static constexpr double kGapBelowStatusItem = 1;
    static constexpr double kResizeAnimationSeconds = 0.15;
    // Cached tab matches older than this are not shown when the panel opens.
    static constexpr double kOpeningTabFreshness = 20.0;
    // In automatic mode the card follows a session owner seen this recently.
    static constexpr double kRecentOwnerAge = 15.0;

    // What the controller and its window use.
    struct Services {
        // Kept: the destructor removes its observers and monitors there.
        std::shared_ptr<NotificationCenter> notifications;
        std::shared_ptr<NotificationCenter> workspaceNotifications;
        std::shared_ptr<EventMonitors> eventMonitors;
        Haptics& haptics;
        ScreenGeometry& screens;
        ReduceMotionSetting& reduceMotion;
        WindowFactory& windows;
        // The panel's view: its notice rows, footer and gear's menu.
        PanelHostedView::Services view;
        // The tab scans.
        WebTabDetection::Services tabs;
        // The card's sources, and the playing marks'.
        NowPlaying::Services nowPlaying;
        AudioActivity::Services audio;
        // The player detection's last-used dates.
        MetadataIndex& metadata;
        // Optional: where the desktop lists its media players (Linux), they
        // say who owns the session the card follows in automatic mode.
        MediaPlayerService* mediaPlayers = nullptr;
        // Optional: which way the media keys come in, read with every
        // permission state (none on a Mac).
        KeyCaptureStatus* keyCapture = nullptr;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    // A controller whose now-playing card describes the selected player (in
    // automatic mode, the one routing follows from the recent session owner)
    // and whose tab detection writes every scan result into the model and
    // re-checks the browser primer. Nothing is scanned or polled until the
    // panel opens.
    //
    // The panel window itself is built on the next turn of the main queue
    // (or by the first opening, whichever comes first), and player detection
    // runs then.
    static std::shared_ptr<PanelController> create(const Services& services);
    ~PanelController() override;
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    PanelViewModel& viewModel() { return viewModel_; }
    const PanelViewModel& viewModel() const { return viewModel_; }
    WebTabDetection& webTabDetection() { return *webTabDetection_; }
    AudioActivity& audioActivity() { return *audioActivity_; }
    NowPlaying& nowPlaying() { return *nowPlaying_; }

    // ---- The window half ----------------------------------------------------

    // Every choice the user makes in the panel (an id, or none when the user
    // cleared the choice).
    Signal<std::optional<std::string>>& targetSelected() override { return targetSelected_; }
    // Opens the panel under `relativeTo` (centred under it, inside the visible
    // frame of its screen), or closes it when it is visible. While open: the
    // key monitor (Tab swallowed; Return, Space and keypad Enter commit the
    // highlighted row; the arrows move the highlight), the mouse monitors (a
    // click elsewhere closes), the feeding services and three observers (a
    // browser coming to the front rescans; the primer's restoration re-checks
    // it; a change of the desktop's media players refreshes the players).
    void toggle(const std::shared_ptr<StatusBarButton>& relativeTo) override;
    // Closes the panel and undoes everything opening did; nothing when the
    // panel is not visible.
    void close();
    bool isVisible() const;
    // Where the panel of `size` goes under `button`, in screen coordinates,
    // inside the visible frame of the screen of `screens` it is on.
    static Point idealOrigin(Size size, StatusBarButton& button, ScreenGeometry& screens);
    // The content's measured size: ignored without a panel, for an empty size
    // or the current one; animated while visible (unless reduce motion is
    // on); placed under the status item once it is known, else keeping the
    // top-left corner.
    void sizeChanged(Size size);
    // The platform's notifications.
    void windowDidResignKey();
    void activeSpaceDidChange();
    void screenParametersChanged();
    // The panel, once built; null before.
    TavloPanel* panel() { return panel_.get(); }

    // ---- The model half -----------------------------------------------------

    // The Accessibility warning from the trust and the key tap's state; the
    // stale flag counts only when not trusted. The key capture's report is
    // read again here, where there is one.
    void setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale = false) override;
    // The routing choice as the coordinator reports it; writes nothing else.
    void setSelection(const std::optional<std::string>& id) override;
    // The user picked a row (or cleared the pick): a haptic tap when the
    // choice changes, the model, `targetSelected`, the Automation warning.
    void commitSelection(const std::optional<std::string>& id);
    // Asks for the selected player's Automation consent (or its tab's
    // browser's) and shows the warning when it is denied. A key-stroke player,
    // the automatic choice or no choice clear the warning at once. Only the
    // answer to the latest question counts, and only while the panel has not
    // closed since: an answer about an earlier choice is dropped.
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
    // Automation warning (consent asked afresh) and the primer. (toggle()
    // then observes browsers coming to the front and the primer-restored
    // notification.)
    void openModel();
    // The panel left the screen: stops the services; the highlight, the
    // Automation warning and the primer go.
    // Selection, players, tabs and the permission warning stay.
    void closeModel();

  private:
    explicit PanelController(const Services& services);
    void makePanel();
    void applyFrame(const Rect& frame, bool animate);
    void installMonitors();
    void removeMonitors();
    MonitorDisposition handleKey(const InputEvent& event);
    void handleLocalMouse(const InputEvent& event);
    // The player the now-playing card describes.
    std::optional<TargetApp> cardTarget() const;
    void showAutomationWarning(std::optional<AutomationWarning> warning);
    // Shows `warning` when the answer about `bundleID` arrives and is denied;
    // clears the row for any other answer.
    void warnIfDenied(const std::string& bundleID, AutomationWarning warning);

    const Services services_;
    PanelViewModel viewModel_;
    // Counts the Automation questions asked and the closings of the panel; an
    // answer counts only while it is the number its question was asked under.
    std::uint64_t automationQuestion_ = 0;
    std::shared_ptr<NowPlaying> nowPlaying_;
    std::shared_ptr<AudioActivity> audioActivity_;
    std::shared_ptr<WebTabDetection> webTabDetection_;
    Connection webTabsPublished_;
    Logger log_{"panel"};

    std::unique_ptr<TavloPanel> panel_;
    Connection panelCancelled_;
    Signal<std::optional<std::string>> targetSelected_;
    std::weak_ptr<StatusBarButton> statusButton_;
    std::optional<EventMonitors::Token> keyMonitor_;
    std::optional<EventMonitors::Token> globalMouseMonitor_;
    std::optional<EventMonitors::Token> localMouseMonitor_;
    std::optional<NotificationCenter::Token> primerRestoredObserver_;
    std::optional<NotificationCenter::Token> browserActivationObserver_;
    std::optional<NotificationCenter::Token> mediaPlayersObserver_;
    // The panel's own observers, kept for the controller's life.
    std::optional<NotificationCenter::Token> activeSpaceObserver_;
    std::optional<NotificationCenter::Token> screenParametersObserver_;
};

}  // namespace tavlo
