#include "ui/panel/PanelController.h"

#include <utility>
#include <vector>

#include "activity/AudioActivity.h"
#include "activity/PlayerDetection.h"
#include "app/Preferences.h"
#include "base/Weak.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/AdapterNowPlaying.h"
#include "nowplaying/NowPlaying.h"
#include "permissions/AutomationPermission.h"
#include "platform/Haptics.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "routing/RoutingResolver.h"
#include "web/WebTabDetection.h"

namespace tavlo {

std::shared_ptr<PanelController> PanelController::create() {
    std::shared_ptr<PanelController> controller(new PanelController());
    controller->nowPlaying_->targetProvider =
        [weak = std::weak_ptr<PanelController>(controller)]() -> std::optional<TargetApp> {
        auto self = weak.lock();
        return self ? self->cardTarget() : std::nullopt;
    };
    controller->webTabDetection_->onChange =
        weakly(controller, [](PanelController& self, const WebTabMatchMap& matches) {
            self.viewModel_.webTabs.set(matches);
            self.refreshBrowserPrimer();
        });
    return controller;
}

PanelController::PanelController()
    : nowPlaying_(NowPlaying::create()),
      audioActivity_(AudioActivity::create()),
      webTabDetection_(WebTabDetection::create()) {}

PanelController::~PanelController() = default;

std::optional<TargetApp> PanelController::cardTarget() const {
    const std::optional<std::string>& selected = viewModel_.selectedTargetID.get();
    if (!selected) {
        return std::nullopt;
    }
    if (*selected != Preferences::autoSentinel) {
        return TargetAppRegistry::app(*selected);
    }
    std::optional<std::string> owner;
    std::optional<std::string> title;
    if (auto recent = AdapterNowPlaying::recentOwner(seconds(kRecentOwnerAge))) {
        owner = recent->parentBundleID ? recent->parentBundleID : recent->bundleID;
        title = recent->title;
    }
    std::optional<std::string> followed =
        RoutingResolver::followedFromSession(owner, title, WebTabDetection::cachedMatches());
    return followed ? TargetAppRegistry::app(*followed) : std::nullopt;
}

void PanelController::setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale) {
    PermissionWarningKind kind = PermissionWarningKind::none;
    if (trusted) {
        kind = tapRunning ? PermissionWarningKind::none : PermissionWarningKind::needsReopen;
    } else {
        kind = trustMayBeStale ? PermissionWarningKind::mayNeedReopen
                               : PermissionWarningKind::needsGrant;
    }
    viewModel_.permissionWarning.set(kind);
}

void PanelController::setSelection(const std::optional<std::string>& id) {
    viewModel_.selectedTargetID.set(id);
}

void PanelController::commitSelection(const std::optional<std::string>& id) {
    if (id != viewModel_.selectedTargetID.get()) {
        platform().haptics->perform(HapticPattern::alignment, HapticPerformanceTime::defaultTime);
    }
    viewModel_.selectedTargetID.set(id);
    if (onSelectTarget) {
        onSelectTarget(id);
    }
    refreshAutomationWarning();
}

void PanelController::showAutomationWarning(std::optional<AutomationWarning> warning) {
    viewModel_.automationWarning.set(std::move(warning));
}

void PanelController::warnIfDenied(const std::string& bundleID, AutomationWarning warning) {
    AutomationPermission::refreshStatus(
        bundleID, weakly(shared_from_this(), [warning = std::move(warning)](
                                                 PanelController& self, AutomationStatus status) {
            self.showAutomationWarning(status == AutomationStatus::denied
                                           ? std::optional<AutomationWarning>(warning)
                                           : std::nullopt);
        }));
}

void PanelController::refreshAutomationWarning() {
    const std::optional<std::string>& selected = viewModel_.selectedTargetID.get();
    std::optional<TargetApp> player = selected ? TargetAppRegistry::app(*selected) : std::nullopt;
    if (!player) {
        showAutomationWarning(std::nullopt);
        return;
    }
    if (player->method.isScriptingBridge()) {
        AutomationWarning warning{player->displayName, std::string(kScriptingPlayerExplanation),
                                  player->displayName + std::string(kScriptingPlayerTitleSuffix)};
        warnIfDenied(player->bundleID, std::move(warning));
        return;
    }
    if (std::optional<WebPlayerTarget> web = player->webTarget()) {
        std::optional<WebTabMatch> tab = WebTabDetection::cachedMatch(web->id);
        if (!tab) {
            showAutomationWarning(std::nullopt);
            return;
        }
        AutomationWarning warning{
            tab->browserName, std::string(kBrowserExplanation),
            std::string(kBrowserTitlePrefix) + tab->browserName + std::string(kBrowserTitleSuffix)};
        warnIfDenied(tab->browserBundleID, std::move(warning));
        return;
    }
    showAutomationWarning(std::nullopt);
}

void PanelController::refreshBrowserPrimer() {
    if (Preferences::browserAccessDismissed() || !viewModel_.webTabs.get().empty()) {
        viewModel_.browserPrimer.set(std::nullopt);
        return;
    }
    std::vector<SupportedBrowser> browsers =
        WebTabDetection::runningSupportedBrowsersFrontmostFirst(nowPlaying_->mediaOwnerBundleID());
    std::vector<std::string> bundleIDs;
    bundleIDs.reserve(browsers.size());
    for (const SupportedBrowser& browser : browsers) {
        bundleIDs.push_back(browser.bundleID);
    }
    AutomationPermission::refreshStatuses(
        bundleIDs,
        weakly(shared_from_this(), [browsers](PanelController& self,
                                              const AutomationPermission::StatusMap& statuses) {
            std::optional<BrowserPrimer> candidate;
            for (const SupportedBrowser& browser : browsers) {
                auto it = statuses.find(browser.bundleID);
                if (it == statuses.end() || it->second != AutomationStatus::granted) {
                    candidate =
                        BrowserPrimer{browser.bundleID, WebTabDetection::name(browser.bundleID)};
                    break;
                }
            }
            // The answer comes later: the user may have declined, or a scan
            // found a tab, meanwhile.
            if (Preferences::browserAccessDismissed() || !self.viewModel_.webTabs.get().empty()) {
                candidate.reset();
            }
            self.viewModel_.browserPrimer.set(std::move(candidate));
        }));
}

void PanelController::requestBrowserAccess(const std::string& bundleID) {
    AutomationPermission::request(
        bundleID, weakly(shared_from_this(), [bundleID](PanelController& self, AutomationStatus) {
            AutomationPermission::invalidate(bundleID);
            // A prompt can outlast the panel; a closed panel gets one scan
            // rather than a schedule that nothing would stop.
            if (self.viewModel_.isPanelOpen.get()) {
                self.webTabDetection_->start();
            } else {
                self.webTabDetection_->scanSoon();
            }
            self.refreshBrowserPrimer();
        }));
}

void PanelController::dismissBrowserPrimer() {
    Preferences::setBrowserAccessDismissed(true);
    viewModel_.browserPrimer.set(std::nullopt);
}

void PanelController::refreshDetectedPlayers() {
    PlayerDetection::detect(
        weakly(shared_from_this(), [](PanelController& self, std::vector<TargetApp> players) {
            self.viewModel_.detectedPlayers.set(std::move(players));
        }));
}

void PanelController::openModel() {
    WebTabMatchMap recent = WebTabDetection::cachedMatches(seconds(kOpeningTabFreshness));
    std::erase_if(recent, [](const auto& entry) { return !entry.second.isBrowserRunning(); });
    viewModel_.webTabs.set(std::move(recent));
    viewModel_.isPanelOpen.set(true);
    nowPlaying_->startPolling();
    audioActivity_->startPolling();
    webTabDetection_->start();
    refreshDetectedPlayers();
    AutomationPermission::invalidateAll();
    refreshAutomationWarning();
    refreshBrowserPrimer();
    observeWhileOpen();
}

void PanelController::observeWhileOpen() {
    stopObserving();
    browserActivationObserver_ = platform().workspaceNotifications->addObserver(
        NotificationNames::kWorkspaceDidActivateApplication,
        weakly(shared_from_this(), [](PanelController& self, const Notification& notification) {
            // A notification without the application is still asked about.
            std::optional<std::string> bundleID;
            if (notification.application) {
                bundleID = notification.application->bundleIdentifier;
            }
            if (WebTabDetection::isSupported(bundleID)) {
                self.webTabDetection_->scanSoon();
            }
        }));
    primerRestoredObserver_ = platform().notifications->addObserver(
        Preferences::tavloBrowserPrimerRestored,
        weakly(shared_from_this(),
               [](PanelController& self, const Notification&) { self.refreshBrowserPrimer(); }));
}

void PanelController::stopObserving() {
    if (primerRestoredObserver_) {
        platform().notifications->removeObserver(*std::exchange(primerRestoredObserver_, {}));
    }
    if (browserActivationObserver_) {
        platform().workspaceNotifications->removeObserver(
            *std::exchange(browserActivationObserver_, {}));
    }
}

void PanelController::closeModel() {
    stopObserving();
    nowPlaying_->stopPolling();
    audioActivity_->stopPolling();
    webTabDetection_->stop();
    viewModel_.isPanelOpen.set(false);
    viewModel_.keyboardHighlightedRowID.set(std::nullopt);
    viewModel_.automationWarning.set(std::nullopt);
    viewModel_.browserPrimer.set(std::nullopt);
}

}  // namespace tavlo
