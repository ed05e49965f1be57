#include "PanelStates.h"

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"

namespace tavlo {

namespace {

// Album art for the playing state: drawn here, no outside picture.
constexpr char kArtwork[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300' viewBox='0 0 300 300'>"
    "<defs><linearGradient id='sky' x1='0' y1='0' x2='0.3' y2='1'>"
    "<stop offset='0' stop-color='#FF9A62'/><stop offset='0.55' stop-color='#E8517A'/>"
    "<stop offset='1' stop-color='#4B2A7B'/></linearGradient></defs>"
    "<rect width='300' height='300' fill='url(#sky)'/>"
    "<circle cx='150' cy='150' r='62' fill='#FFD27A' opacity='0.92'/>"
    "<path d='M0 210 Q75 170 150 205 T300 195 V300 H0 Z' fill='#2D1850' opacity='0.85'/>"
    "<path d='M0 240 Q90 215 170 238 T300 232 V300 H0 Z' fill='#1A0E33'/></svg>";

const char* kPlayerBundleIDs[] = {"com.spotify.client", "com.apple.Music", "com.tidal.desktop"};

std::vector<TargetApp> installedPlayers() {
    std::vector<TargetApp> players;
    for (const TargetApp& app : TargetAppRegistry::all()) {
        if (TargetAppPresence::isInstalled(app)) {
            players.push_back(app);
        }
    }
    return players;
}

TargetApp webApp(const std::string& id) {
    return *TargetAppRegistry::app(id);
}

WebTabMatch youTubeTab() {
    return WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome",
                       "https://www.youtube.com/watch?v=a1", "Lo-fi beats to code to - YouTube"};
}

PanelViewInputs base(const std::optional<std::string>& selected) {
    PanelViewInputs in;
    in.selectedTargetID = selected;
    in.isPanelOpen = true;
    in.detectedPlayers = installedPlayers();
    return in;
}

NowPlayingState track() {
    return NowPlayingState::track("Midnight City", "M83",
                                  std::make_shared<const Image>(Image{300, 300, kArtwork}), true);
}

}  // namespace

void installPicturePlayers() {
    auto workspace = std::dynamic_pointer_cast<SimWorkspace>(platform().workspace);
    const char* names[] = {"Spotify", "Music", "TIDAL"};
    for (std::size_t i = 0; i < std::size(kPlayerBundleIDs); ++i) {
        workspace->install(kPlayerBundleIDs[i], names[i]);
    }
}

std::vector<PanelState> panelStates() {
    std::vector<PanelState> states;

    states.push_back({"routing-off", base(std::nullopt)});

    states.push_back({"pinned-idle", base("spotify")});

    PanelViewInputs following = base("auto");
    following.webTabs = {{"youtube-web", youTubeTab()}};
    following.visibleWebApps = {webApp("youtube-web")};
    states.push_back({"following", following});

    PanelViewInputs playing = base("spotify");
    playing.nowPlaying = track();
    playing.mediaOwnerBundleID = "com.spotify.client";
    playing.mediaOwnerTitle = "Midnight City";
    playing.mediaOwnerIsPlaying = true;
    playing.webTabs = {{"youtube-web", youTubeTab()}};
    playing.visibleWebApps = {webApp("youtube-web")};
    states.push_back({"playing-artwork", playing});

    PanelViewInputs needsGrant = base("auto");
    needsGrant.permissionWarning = PermissionWarningKind::needsGrant;
    states.push_back({"warning-needs-grant", needsGrant});

    PanelViewInputs needsReopen = base("auto");
    needsReopen.permissionWarning = PermissionWarningKind::needsReopen;
    states.push_back({"warning-needs-reopen", needsReopen});

    PanelViewInputs mayNeedReopen = base("auto");
    mayNeedReopen.permissionWarning = PermissionWarningKind::mayNeedReopen;
    states.push_back({"warning-may-need-reopen", mayNeedReopen});

    PanelViewInputs automation = base("spotify");
    automation.automationWarning = AutomationWarning{
        "Spotify",
        "Automation is off, so play/skip won't reach it. Turn Tavlo on in Automation settings.",
        "Spotify can't hear Tavlo"};
    states.push_back({"warning-automation", automation});

    PanelViewInputs primer = base("auto");
    primer.browserPrimer = BrowserPrimer{"com.google.Chrome", "Google Chrome"};
    states.push_back({"primer-collapsed", primer});
    states.push_back({"primer-expanded", primer, true});

    PanelViewInputs dark = playing;
    dark.appearance = Appearance::dark;
    states.push_back({"dark-playing", dark});

    PanelViewInputs darkWarning = needsGrant;
    darkWarning.appearance = Appearance::dark;
    darkWarning.browserPrimer = BrowserPrimer{"com.google.Chrome", "Google Chrome"};
    states.push_back({"dark-warnings", darkWarning});

    return states;
}

}  // namespace tavlo
