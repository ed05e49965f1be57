#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Observable.h"
#include "catalogue/TargetApp.h"
#include "platform/KeyCaptureStatus.h"
#include "ui/panel/AutomationWarning.h"
#include "ui/panel/BrowserPrimer.h"
#include "ui/panel/PermissionWarningKind.h"
#include "web/WebTabMatch.h"

namespace tavlo {

// The whole observable state of the drop-down panel. Main thread only.
//
// The panel controller owns the one instance and writes every property; the
// views read them (and clear the keyboard highlight). Each property publishes
// to its observers when a write changes it; writing an equal value publishes
// nothing. The derived values are computed afresh on every read.
class PanelViewModel {
  public:
    enum class HighlightDirection { up, down };

    // Every property at its initial value; `detectedPlayers` is the installed
    // native players of the catalogue at this moment, in catalogue order.
    PanelViewModel();
    PanelViewModel(const PanelViewModel&) = delete;
    PanelViewModel& operator=(const PanelViewModel&) = delete;

    Observable<PermissionWarningKind> permissionWarning{PermissionWarningKind::none};
    // Which way the media keys come in, where the desktop has several; none
    // on a Mac.
    Observable<std::optional<KeyCaptureStatus::Report>> keyCapture;
    Observable<std::optional<AutomationWarning>> automationWarning;
    Observable<std::optional<BrowserPrimer>> browserPrimer;
    // The routing choice as the coordinator reports it: a player's id, the
    // automatic sentinel "auto", or none when routing is off (and for a moment
    // after the user clears the choice).
    Observable<std::optional<std::string>> selectedTargetID;
    Observable<bool> isPanelOpen{false};
    // The native players that get a row.
    Observable<std::vector<TargetApp>> detectedPlayers;
    // The tabs found for web players, keyed by the web player's id.
    Observable<WebTabMatchMap> webTabs;
    Observable<std::optional<std::string>> keyboardHighlightedRowID;

    // The web players, in catalogue order, that have a tab in `webTabs` or are
    // the selected target: a pinned web player keeps its row without a tab.
    std::vector<TargetApp> visibleWebApps() const;
    // The ids of `detectedPlayers`, then those of `visibleWebApps`, as they are.
    std::vector<std::string> navigableRowIDs() const;

    // Moves the keyboard highlight one row, wrapping at both ends. With no
    // highlight, or one whose row has gone, `down` goes to the first row and
    // `up` to the last. Nothing changes when there are no rows.
    void moveHighlight(HighlightDirection direction);

  private:
    bool showsWebApp(const TargetApp& app) const;
};

}  // namespace tavlo
