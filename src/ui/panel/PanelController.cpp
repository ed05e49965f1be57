#include "ui/panel/PanelController.h"

#include <utility>
#include <vector>

#include "activity/AudioActivity.h"
#include "activity/PlayerDetection.h"
#include "adapter/AdapterNowPlaying.h"
#include "base/MainQueue.h"
#include "base/ThreadCheck.h"
#include "base/Weak.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/NowPlaying.h"
#include "permissions/AutomationPermission.h"
#include "platform/EventMonitors.h"
#include "platform/Haptics.h"
#include "platform/KeyCodes.h"
#include "platform/MediaPlayerService.h"
#include "platform/NotificationCenter.h"
#include "platform/PanelWindow.h"
#include "platform/Platform.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/ScreenGeometry.h"
#include "platform/StatusBarButton.h"
#include "routing/RoutingResolver.h"
#include "settings/Preferences.h"
#include "ui/panel/PanelHostedView.h"
#include "ui/panel/TavloPanel.h"
#include "web/WebTabDetection.h"

namespace tavlo {

PanelController::Services PanelController::Services::of(const Platform& platform) {
    return {platform.notifications,
            platform.workspaceNotifications,
            platform.eventMonitors,
            *platform.haptics,
            *platform.screens,
            *platform.reduceMotion,
            *platform.windows,
            {{*platform.workspace, *platform.shell, *platform.processes},
             GearMenuServices::of(platform)},
            WebTabDetection::Services::of(platform),
            NowPlaying::Services::of(platform),
            AudioActivity::Services::of(platform),
            *platform.metadata,
            platform.mediaPlayers.get(),
            platform.keyCapture.get()};
}

std::shared_ptr<PanelController> PanelController::create(const Services& services) {
    std::shared_ptr<PanelController> controller(new PanelController(services));
    controller->nowPlaying_->targetProvider =
        [weak = std::weak_ptr<PanelController>(controller)]() -> std::optional<TargetApp> {
        auto self = weak.lock();
        return self ? self->cardTarget() : std::nullopt;
    };
    controller->webTabsPublished_ = controller->webTabDetection_->published().connect(
        weakly(controller, [](PanelController& self, const WebTabMatchMap& matches) {
            self.viewModel_.webTabs.set(matches);
            self.refreshBrowserPrimer();
        }));
    MainQueue::shared().async(weakly(controller, [](PanelController& self) {
        if (!self.panel_) {
            self.makePanel();
            self.refreshDetectedPlayers();
        }
    }));
    return controller;
}

PanelController::PanelController(const Services& services)
    : services_(services),
      nowPlaying_(NowPlaying::create(services.nowPlaying)),
      audioActivity_(AudioActivity::create(services.audio)),
      webTabDetection_(WebTabDetection::create(services.tabs)) {}

PanelController::~PanelController() {
    removeMonitors();
    for (auto* token : {&primerRestoredObserver_, &screenParametersObserver_}) {
        if (*token) {
            services_.notifications->removeObserver(**token);
        }
    }
    for (auto* token :
         {&browserActivationObserver_, &mediaPlayersObserver_, &activeSpaceObserver_}) {
        if (*token) {
            services_.workspaceNotifications->removeObserver(**token);
        }
    }
}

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
    if (services_.mediaPlayers) {
        if (auto current = MediaPlayerService::nowPlaying(services_.mediaPlayers->players())) {
            owner = current->applicationID;
            title = current->title;
        }
    } else if (auto recent = AdapterNowPlaying::recentOwner(seconds(kRecentOwnerAge))) {
        owner = recent->ownerBundleID();
        title = recent->title;
    } else if (nowPlaying_) {
        // The helper's stream prints only when the session changes, so a
        // track that plays on ages out of the recent-owner record; while the
        // stream runs, its current session is as fresh as a reading.
        owner = nowPlaying_->mediaOwnerBundleID();
        title = nowPlaying_->mediaOwnerTitle();
    }
    std::optional<std::string> followed =
        RoutingResolver::followedFromSession(owner, title, WebTabDetection::cachedMatches());
    return followed ? TargetAppRegistry::app(*followed) : std::nullopt;
}

void PanelController::setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale) {
    TAVLO_CHECK_MAIN_THREAD("PanelController");
    PermissionWarningKind kind = PermissionWarningKind::none;
    if (trusted) {
        kind = tapRunning ? PermissionWarningKind::none : PermissionWarningKind::needsReopen;
    } else {
        kind = trustMayBeStale ? PermissionWarningKind::mayNeedReopen
                               : PermissionWarningKind::needsGrant;
    }
    viewModel_.permissionWarning.set(kind);
    if (services_.keyCapture) {
        viewModel_.keyCapture.set(services_.keyCapture->keyCaptureReport());
    }
}

void PanelController::setSelection(const std::optional<std::string>& id) {
    TAVLO_CHECK_MAIN_THREAD("PanelController");
    viewModel_.selectedTargetID.set(id);
}

void PanelController::commitSelection(const std::optional<std::string>& id) {
    TAVLO_CHECK_MAIN_THREAD("PanelController");
    if (id != viewModel_.selectedTargetID.get()) {
        services_.haptics.perform(HapticPattern::alignment, HapticPerformanceTime::defaultTime);
    }
    viewModel_.selectedTargetID.set(id);
    targetSelected_.emit(id);
    refreshAutomationWarning();
}

void PanelController::showAutomationWarning(std::optional<AutomationWarning> warning) {
    viewModel_.automationWarning.set(std::move(warning));
}

void PanelController::warnIfDenied(const std::string& bundleID, AutomationWarning warning) {
    AutomationPermission::refreshStatus(
        bundleID,
        weakly(shared_from_this(), [warning = std::move(warning), asked = automationQuestion_](
                                       PanelController& self, AutomationStatus status) {
            // An answer about an earlier choice, or one that arrives after the
            // panel closed, says nothing about what the panel shows now.
            if (asked != self.automationQuestion_) {
                return;
            }
            self.showAutomationWarning(status == AutomationStatus::denied
                                           ? std::optional<AutomationWarning>(warning)
                                           : std::nullopt);
        }));
}

void PanelController::refreshAutomationWarning() {
    ++automationQuestion_;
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
        WebTabDetection::runningSupportedBrowsersFrontmostFirst(services_.tabs.workspace,
                                                                nowPlaying_->mediaOwnerBundleID());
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
                    candidate = BrowserPrimer{
                        browser.bundleID,
                        WebTabDetection::name(self.services_.tabs.workspace, browser.bundleID)};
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
        services_.metadata,
        weakly(shared_from_this(), [](PanelController& self, std::vector<TargetApp> players) {
            self.viewModel_.detectedPlayers.set(std::move(players));
        }));
}

void PanelController::openModel() {
    WebTabMatchMap recent = WebTabDetection::cachedMatches(seconds(kOpeningTabFreshness));
    std::erase_if(recent, [this](const auto& entry) {
        return !entry.second.isBrowserRunning(services_.tabs.workspace);
    });
    viewModel_.webTabs.set(std::move(recent));
    viewModel_.isPanelOpen.set(true);
    nowPlaying_->startPolling();
    audioActivity_->startPolling();
    webTabDetection_->start();
    refreshDetectedPlayers();
    AutomationPermission::invalidateAll();
    refreshAutomationWarning();
    refreshBrowserPrimer();
}

void PanelController::closeModel() {
    nowPlaying_->stopPolling();
    audioActivity_->stopPolling();
    webTabDetection_->stop();
    viewModel_.isPanelOpen.set(false);
    viewModel_.keyboardHighlightedRowID.set(std::nullopt);
    ++automationQuestion_;
    viewModel_.automationWarning.set(std::nullopt);
    viewModel_.browserPrimer.set(std::nullopt);
}

}  // namespace tavlo

namespace tavlo {

namespace {

constexpr std::uint64_t kModifierKeys = ModifierFlags::kShift | ModifierFlags::kControl |
                                        ModifierFlags::kOption | ModifierFlags::kCommand |
                                        ModifierFlags::kCapsLock;

const std::vector<InputEventType> kMouseDowns = {InputEventType::leftMouseDown,
                                                 InputEventType::rightMouseDown};

}  // namespace

bool PanelController::isVisible() const {
    return panel_ && panel_->window().isVisible();
}

void PanelController::makePanel() {
    auto self = shared_from_this();
    PanelHostedView::Callbacks callbacks;
    callbacks.onSelectTarget = weakly(
        self,
        [](PanelController& c, const std::optional<std::string>& id) { c.commitSelection(id); });
    callbacks.onAllowBrowser = weakly(self, [](PanelController& c, const std::string& bundleID) {
        c.requestBrowserAccess(bundleID);
    });
    callbacks.onDismissBrowserPrimer =
        weakly(self, [](PanelController& c) { c.dismissBrowserPrimer(); });
    callbacks.onSizeChange =
        weakly(self, [](PanelController& c, Size size) { c.sizeChanged(size); });

    WindowContent content;
    content.view = std::make_shared<PanelHostedView>(viewModel_, *nowPlaying_, *audioActivity_,
                                                     std::move(callbacks), services_.view);
    content.background = WindowContent::Background::glassEffect;
    content.cornerRadius = kCornerRadius;
    content.acceptsFirstMouse = true;
    panel_ = std::make_unique<TavloPanel>(Rect{{0, 0}, kInitialSize}, content, services_.windows,
                                          services_.view.recovery.shell);
    panelCancelled_ =
        panel_->cancelled().connect(weakly(self, [](PanelController& c) { c.close(); }));
    panel_->window().setOnResignKey(
        weakly(self, [](PanelController& c) { c.windowDidResignKey(); }));
    activeSpaceObserver_ = services_.workspaceNotifications->addObserver(
        NotificationNames::kWorkspaceActiveSpaceDidChange,
        weakly(self, [](PanelController& c, const Notification&) { c.activeSpaceDidChange(); }));
    screenParametersObserver_ = services_.notifications->addObserver(
        NotificationNames::kApplicationDidChangeScreenParameters,
        weakly(self, [](PanelController& c, const Notification&) { c.screenParametersChanged(); }));
}

void PanelController::toggle(const std::shared_ptr<StatusBarButton>& relativeTo) {
    TAVLO_CHECK_MAIN_THREAD("PanelController");
    if (isVisible()) {
        close();
        return;
    }
    statusButton_ = relativeTo;
    if (!panel_) {
        makePanel();
    }
    PanelWindow& window = panel_->window();
    Size size = window.frame().size;
    window.setFrame(Rect{idealOrigin(size, *relativeTo, services_.screens), size}, false);
    relativeTo->setHighlighted(true);
    window.makeKeyAndOrderFront();
    window.invalidateShadow();
    installMonitors();
    openModel();

    auto self = shared_from_this();
    browserActivationObserver_ = services_.workspaceNotifications->addObserver(
        NotificationNames::kWorkspaceDidActivateApplication,
        weakly(self, [](PanelController& c, const Notification& notification) {
            std::optional<std::string> bundleID;
            if (notification.application) {
                bundleID = notification.application->bundleIdentifier;
            }
            if (WebTabDetection::isSupported(bundleID)) {
                c.webTabDetection_->scanSoon();
            }
        }));
    primerRestoredObserver_ = services_.notifications->addObserver(
        Preferences::tavloBrowserPrimerRestored,
        weakly(self, [](PanelController& c, const Notification&) { c.refreshBrowserPrimer(); }));
    mediaPlayersObserver_ = services_.workspaceNotifications->addObserver(
        NotificationNames::kWorkspaceMediaPlayersDidChange,
        weakly(self, [](PanelController& c, const Notification&) { c.refreshDetectedPlayers(); }));
}

void PanelController::close() {
    TAVLO_CHECK_MAIN_THREAD("PanelController");
    if (!isVisible()) {
        return;
    }
    removeMonitors();
    if (primerRestoredObserver_) {
        services_.notifications->removeObserver(*std::exchange(primerRestoredObserver_, {}));
    }
    for (auto* token : {&browserActivationObserver_, &mediaPlayersObserver_}) {
        if (*token) {
            services_.workspaceNotifications->removeObserver(*std::exchange(*token, {}));
        }
    }
    closeModel();
    if (auto button = statusButton_.lock()) {
        button->setHighlighted(false);
    }
    panel_->window().orderOut();
}

Point PanelController::idealOrigin(Size size, StatusBarButton& button, ScreenGeometry& screens) {
    Rect b = button.windowFrame().value_or(Rect{});
    std::optional<Screen> screen;
    if (button.windowFrame()) {
        screen = screens.screenAt(b.center());
    }
    if (!screen) {
        screen = screens.mainScreen();
    }
    Rect v = screen ? screen->visibleFrame : b;
    double x0 = b.midX() - size.width / 2;
    double y0 = b.minY() - kGapBelowStatusItem - size.height;
    double x = std::min(std::max(x0, v.minX()), std::max(v.minX(), v.maxX() - size.width));
    double y = std::max(y0, v.minY());
    return Point{x, y};
}

void PanelController::sizeChanged(Size size) {
    if (!panel_ || size.width <= 0 || size.height <= 0) {
        return;
    }
    PanelWindow& window = panel_->window();
    Rect current = window.frame();
    if (size == current.size) {
        return;
    }
    Rect next{current.origin, size};
    if (auto button = statusButton_.lock()) {
        next.origin = idealOrigin(size, *button, services_.screens);
    } else {
        next.origin.y = current.origin.y - (size.height - current.size.height);
    }
    // Motion only on screen, and not when the user asked for less of it.
    applyFrame(next, window.isVisible() && !services_.reduceMotion.isEnabled());
}

void PanelController::applyFrame(const Rect& frame, bool animate) {
    PanelWindow& window = panel_->window();
    if (!animate) {
        window.setFrame(frame, true);
        window.invalidateShadow();
        return;
    }
    auto self = shared_from_this();
    window.animateFrame(frame, seconds(kResizeAnimationSeconds),
                        weakly(self, [](PanelController& c) {
                            if (c.panel_) {
                                c.panel_->window().invalidateShadow();
                            }
                        }));
}

void PanelController::windowDidResignKey() {
    close();
}

void PanelController::activeSpaceDidChange() {
    close();
}

void PanelController::screenParametersChanged() {
    auto button = statusButton_.lock();
    if (!isVisible() || !button) {
        return;
    }
    PanelWindow& window = panel_->window();
    Size size = window.frame().size;
    window.setFrame(Rect{idealOrigin(size, *button, services_.screens), size}, true);
    window.invalidateShadow();
}

void PanelController::installMonitors() {
    EventMonitors& monitors = *services_.eventMonitors;
    std::weak_ptr<PanelController> weak = weak_from_this();
    keyMonitor_ =
        monitors.addLocalMonitor({InputEventType::keyDown}, [weak](const InputEvent& event) {
            auto self = weak.lock();
            return self ? self->handleKey(event) : MonitorDisposition::pass;
        });
    globalMouseMonitor_ = monitors.addGlobalMonitor(kMouseDowns, [weak](const InputEvent&) {
        if (auto self = weak.lock()) {
            self->close();
        }
    });
    localMouseMonitor_ = monitors.addLocalMonitor(kMouseDowns, [weak](const InputEvent& event) {
        if (auto self = weak.lock()) {
            self->handleLocalMouse(event);
        }
        return MonitorDisposition::pass;
    });
}

void PanelController::removeMonitors() {
    for (auto* token : {&keyMonitor_, &globalMouseMonitor_, &localMouseMonitor_}) {
        if (*token) {
            services_.eventMonitors->removeMonitor(**token);
        }
        token->reset();
    }
}

MonitorDisposition PanelController::handleKey(const InputEvent& event) {
    if (event.keyCode == KeyCode::kTab) {
        return MonitorDisposition::swallow;
    }
    // The arrows and the keypad's Enter carry the function-key and keypad
    // flags; those are no modifiers here.
    if ((event.modifierFlags & kModifierKeys) != 0) {
        return MonitorDisposition::pass;
    }
    switch (event.keyCode) {
        case KeyCode::kReturn:
        case KeyCode::kSpace:
        case KeyCode::kKeypadEnter: {
            const auto& highlighted = viewModel_.keyboardHighlightedRowID.get();
            if (!highlighted) {
                return MonitorDisposition::swallow;
            }
            std::optional<std::string> choice = *highlighted;
            if (highlighted == viewModel_.selectedTargetID.get()) {
                choice.reset();
            }
            commitSelection(choice);
            return MonitorDisposition::swallow;
        }
        case KeyCode::kUpArrow:
            viewModel_.moveHighlight(PanelViewModel::HighlightDirection::up);
            return MonitorDisposition::swallow;
        case KeyCode::kDownArrow:
            viewModel_.moveHighlight(PanelViewModel::HighlightDirection::down);
            return MonitorDisposition::swallow;
        default:
            return MonitorDisposition::pass;
    }
}

void PanelController::handleLocalMouse(const InputEvent& event) {
    auto button = statusButton_.lock();
    std::optional<WindowID> buttonWindow = button ? button->window() : std::nullopt;
    if (event.window == buttonWindow) {
        return;  // the click reaches the status item, whose action toggles
    }
    std::optional<WindowID> panelWindow;
    if (panel_) {
        panelWindow = panel_->window().id();
    }
    if (event.window != panelWindow) {
        close();
    }
}

}  // namespace tavlo
