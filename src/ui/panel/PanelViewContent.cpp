#include "ui/panel/PanelViewContent.h"

#include "activity/AudioActivity.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/NowPlaying.h"
#include "settings/Preferences.h"
#include "ui/KeyCaptureWording.h"
#include "ui/panel/PanelViewModel.h"
#include "ui/panel/PlaybackChip.h"

namespace tavlo {

namespace {

constexpr char kRoutingOffTitle[] = "Media keys: macOS default";
constexpr char kRoutingOffSubtitle[] = "Click a player to route them";
constexpr char kRunningNoInfoPrefix[] = "Playing in ";
constexpr char kIdleTitle[] = "Ready when you are";
constexpr char kIdlePinnedPrefix[] = "Your keys go to ";
constexpr char kIdleFollowing[] = "Your keys follow whatever you play";

constexpr char kNeedsGrantText[] = "Grant Accessibility Access\u2026";
constexpr char kNeedsReopenText[] = "Quit & Reopen Tavlo";
constexpr char kMayNeedReopenText[] = "Already allowed? Reopen Tavlo";

constexpr char kAutomationHelpPrefix[] = "Open Automation settings for ";

constexpr char kPrimerBodyPrefix[] = "Your keys already control ";
constexpr char kPrimerBodySuffix[] =
    " while it is playing. Allow access and Tavlo can also find those tabs when they are "
    "paused, name them here, and tell them apart when both are open. macOS asks once per "
    "browser.";
constexpr char kPrimerAllowPrefix[] = "Allow for ";
constexpr char kPrimerQuestion[] = "SoundCloud or YouTube in a browser?";
constexpr char kPrimerDismissTitle[] = "No thanks";

constexpr char kPlayersHeader[] = "PLAYERS";
constexpr char kPlayingChip[] = "Playing";
constexpr char kQuitTitle[] = "Quit";
constexpr char kQuitHelp[] = "Quit Tavlo";
constexpr char kOptionsName[] = "Options";

constexpr char kPinnedHelpPrefix[] = "Media keys are pinned to ";
constexpr char kPinnedHelpSuffix[] = ". Click to follow what's playing instead.";
constexpr char kPinHelpPrefix[] = "Pin media keys to ";

PanelViewContent::Card cardFor(const PanelViewInputs& in) {
    PanelViewContent::Card card;
    const NowPlayingState& playing = in.nowPlaying;
    using Kind = NowPlayingState::Kind;
    if (!in.selectedTargetID) {
        // Where the keys have several ways in, the desktop, not macOS, has them.
        card.title = in.keyCapture ? KeyCaptureWording::kRoutingOffTitle : kRoutingOffTitle;
        card.subtitle = kRoutingOffSubtitle;
    } else {
        switch (playing.kind()) {
            case Kind::track:
                card.title = playing.title();
                card.subtitle = playing.artist();
                break;
            case Kind::runningNoInfo:
                card.title = kRunningNoInfoPrefix + playing.playerName();
                break;
            case Kind::idle: {
                card.title = kIdleTitle;
                auto routed = TargetAppRegistry::app(*in.selectedTargetID);
                if (routed) {
                    card.subtitle = kIdlePinnedPrefix + routed->displayName;
                } else if (*in.selectedTargetID == Preferences::autoSentinel) {
                    card.subtitle = kIdleFollowing;
                }
                break;
            }
        }
    }
    if (playing.isTrack()) {
        card.artwork = playing.artwork();
        card.showsEqualizer = playing.isPlaying();
        // Only a shown equaliser moves: a hidden one would still draw frames.
        card.equalizerAnimates = card.showsEqualizer && !in.reduceMotion && in.isPanelOpen;
    }
    return card;
}

std::optional<PanelViewContent::PermissionRow> permissionRowFor(PermissionWarningKind kind) {
    using Action = PanelViewContent::PermissionAction;
    switch (kind) {
        case PermissionWarningKind::none:
            return std::nullopt;
        case PermissionWarningKind::needsGrant:
            return PanelViewContent::PermissionRow{kNeedsGrantText, Action::openSystemSettings};
        case PermissionWarningKind::needsReopen:
            return PanelViewContent::PermissionRow{kNeedsReopenText, Action::relaunch};
        case PermissionWarningKind::mayNeedReopen:
            return PanelViewContent::PermissionRow{kMayNeedReopenText, Action::relaunch};
    }
    return std::nullopt;
}

// Title, selection, highlight, help text and click: the same for native and
// web rows.
bool sameID(const std::optional<std::string>& id, const std::string& other) {
    return id.has_value() && id->compare(other) == 0;
}

PanelRowContent rowFor(const TargetApp& app, const PanelViewInputs& in) {
    PanelRowContent row;
    row.id = app.id;
    row.title = app.displayName;
    row.isSelected = sameID(in.selectedTargetID, app.id);
    row.isKeyboardHighlighted = sameID(in.keyboardHighlightedRowID, app.id);
    row.isKeyboardHighlightActive = in.keyboardHighlightedRowID.has_value();
    row.helpText = row.isSelected ? kPinnedHelpPrefix + app.displayName + kPinnedHelpSuffix
                                  : kPinHelpPrefix + app.displayName;
    if (!row.isSelected) {
        row.selectionOnClick = app.id;
    }
    return row;
}

PanelRowContent webRowFor(const TargetApp& app, const PanelViewInputs& in,
                          const PanelViewContent::IconLookup& icons) {
    PanelRowContent row = rowFor(app, in);
    row.isWeb = true;
    if (auto target = app.webTarget()) {
        row.icon.value = RowIcon::Asset{target->iconAssetName};
    } else {
        row.icon.value = RowIcon::App{app};
        row.appIcon = icons(app);
    }
    auto found = in.webTabs.find(app.id);
    if (found == in.webTabs.end()) {
        return row;
    }
    const WebTabMatch& tab = found->second;
    std::vector<WebTabMatch> siblings;
    for (const auto& [id, other] : in.webTabs) {
        if (other.browserBundleID == tab.browserBundleID && other.url != tab.url) {
            siblings.push_back(other);
        }
    }
    row.isAudioActive = PlaybackChip::isPlaying(tab, in.mediaOwnerBundleID, in.mediaOwnerTitle,
                                                in.mediaOwnerIsPlaying, siblings);
    return row;
}

}  // namespace

PanelViewInputs PanelViewInputs::read(const PanelViewModel& model, const NowPlaying& nowPlaying,
                                      const AudioActivity& audioActivity) {
    PanelViewInputs in;
    in.permissionWarning = model.permissionWarning.get();
    in.keyCapture = model.keyCapture.get();
    in.automationWarning = model.automationWarning.get();
    in.browserPrimer = model.browserPrimer.get();
    in.selectedTargetID = model.selectedTargetID.get();
    in.isPanelOpen = model.isPanelOpen.get();
    in.detectedPlayers = model.detectedPlayers.get();
    in.visibleWebApps = model.visibleWebApps();
    in.webTabs = model.webTabs.get();
    in.keyboardHighlightedRowID = model.keyboardHighlightedRowID.get();
    in.nowPlaying = nowPlaying.currentState();
    in.mediaOwnerBundleID = nowPlaying.mediaOwnerBundleID();
    in.mediaOwnerTitle = nowPlaying.mediaOwnerTitle();
    in.mediaOwnerIsPlaying = nowPlaying.mediaOwnerIsPlaying();
    in.activeBundleIDs = audioActivity.activeBundleIDs().get();
    return in;
}

PanelViewContent PanelViewContent::make(const PanelViewInputs& in, const IconLookup& icons) {
    PanelViewContent content;
    content.card = cardFor(in);
    content.permissionRow = permissionRowFor(in.permissionWarning);
    if (in.keyCapture && content.permissionRow) {
        // Here a tap that does not run is a key another program holds, or a
        // desktop without a capture; reopening tries again.
        content.permissionRow->text = KeyCaptureWording::panelWarning(*in.keyCapture);
    }
    if (in.automationWarning) {
        content.automationRow =
            AutomationRow{in.automationWarning->title, in.automationWarning->explanation,
                          kAutomationHelpPrefix + in.automationWarning->name};
    }
    if (in.browserPrimer) {
        const BrowserPrimer& primer = *in.browserPrimer;
        content.primerRow = PrimerRow{primer.bundleID, kPrimerQuestion,
                                      kPrimerBodyPrefix + primer.name + kPrimerBodySuffix,
                                      kPrimerAllowPrefix + primer.name, kPrimerDismissTitle};
    }
    for (const TargetApp& player : in.detectedPlayers) {
        PanelRowContent row = rowFor(player, in);
        row.icon.value = RowIcon::App{player};
        row.appIcon = icons(player);
        row.isAudioActive = PlaybackChip::isPlaying(player.bundleID, in.mediaOwnerBundleID,
                                                    in.mediaOwnerIsPlaying, in.activeBundleIDs);
        content.rows.push_back(std::move(row));
    }
    for (const TargetApp& web : in.visibleWebApps) {
        content.rows.push_back(webRowFor(web, in, icons));
    }
    content.labels = Labels{kPlayersHeader, kPlayingChip, kQuitTitle, kQuitHelp, kOptionsName, {}};
    if (in.keyCapture) {
        content.labels.keyCaptureLine = KeyCaptureWording::panelCaptureLine(*in.keyCapture);
    }
    content.tavlo = ThemeColor::tavlo(in.appearance);
    content.reduceMotion = in.reduceMotion;
    return content;
}

}  // namespace tavlo
