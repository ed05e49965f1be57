#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/TargetApp.h"
#include "nowplaying/NowPlayingState.h"
#include "platform/KeyCaptureStatus.h"
#include "ui/Appearance.h"
#include "ui/panel/AutomationWarning.h"
#include "ui/panel/BrowserPrimer.h"
#include "ui/panel/PermissionWarningKind.h"
#include "web/WebTabMatch.h"

namespace tavlo {

class AudioActivity;
class NowPlaying;
class PanelViewModel;

// Everything the panel's views show, read at one moment from the panel's model,
// the now-playing aggregator, the audio activity monitor and the platform's
// settings. A value.
struct PanelViewInputs {
    PermissionWarningKind permissionWarning = PermissionWarningKind::none;
    // None where the event tap is the one way in (a Mac).
    std::optional<KeyCaptureStatus::Report> keyCapture;
    std::optional<AutomationWarning> automationWarning;
    std::optional<BrowserPrimer> browserPrimer;
    // A player's id, "auto", or none while routing is off.
    std::optional<std::string> selectedTargetID;
    bool isPanelOpen = false;
    std::vector<TargetApp> detectedPlayers;
    std::vector<TargetApp> visibleWebApps;
    WebTabMatchMap webTabs;
    std::optional<std::string> keyboardHighlightedRowID;

    NowPlayingState nowPlaying;
    std::optional<std::string> mediaOwnerBundleID;
    std::optional<std::string> mediaOwnerTitle;
    bool mediaOwnerIsPlaying = false;
    std::set<std::string> activeBundleIDs;

    bool reduceMotion = false;
    Appearance appearance = Appearance::light;

    // The inputs as the three observed objects hold them now.
    static PanelViewInputs read(const PanelViewModel& model, const NowPlaying& nowPlaying,
                                const AudioActivity& audioActivity);
};

}  // namespace tavlo
