#include "app/AppCoordinator.h"

#include "adapter/AdapterNowPlaying.h"
#include "app/ControllerFactory.h"
#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/ThreadCheck.h"
#include "base/Weak.h"
#include "control/MusicAppController.h"
#include "keys/MediaKeyTap.h"
#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "lifecycle/LeftoverHelperCleanup.h"
#include "permissions/AccessibilityPermission.h"
#include "platform/MediaPlayerService.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "routing/RoutingResolver.h"
#include "settings/Preferences.h"
#include "ui/onboarding/OnboardingWindowController.h"
#include "ui/panel/PanelControl.h"
#include "ui/panel/StatusItemControl.h"
#include "web/WebTabDetection.h"

namespace tavlo {

namespace {
constexpr const char* kTapRunning = "Event tap running";
constexpr const char* kTapFailed = "Event tap creation failed; treating as missing permission";
constexpr const char* kRoutingAutomatically =
    "Routing media keys automatically (follows what is playing)";
constexpr const char* kRoutingTo = "Routing media keys to %{public}s";
constexpr const char* kNoTarget = "No target selected; media keys pass through";
constexpr const char* kKeyDown = "media key: %{public}s down";
constexpr const char* kLaunching = "Launching %{public}s";
constexpr const char* kAutoRoutingTo = "auto: routing to %{public}s (owner=%{public}s)";
constexpr const char* kAutoNothingResolved = "auto: nothing resolved";
constexpr const char* kAutoLaunching = "auto: nothing playing, launching %{public}s";
constexpr const char* kNoOwner = "none";
constexpr const char* kTrustAtLaunch = "Accessibility permission at launch: %{bool}d";
constexpr const char* kFirstLaunch = "First launch; showing onboarding";
constexpr const char* kPermissionChanged = "Accessibility permission changed: %{bool}d";

// A decision is reused this long, so a burst of presses costs one resolution.
constexpr Duration kReuseWindow = std::chrono::seconds(2);
// A recorded session owner this recent is trusted without running the adapter.
constexpr Duration kRecentOwnerAge = std::chrono::seconds(15);

// Who owns the playing session: the parent application when the source
// names one (a helper process plays for it), else the playing process.
struct SessionFacts {
    std::optional<std::string> owner;
    std::optional<std::string> title;
    bool isPlaying = false;
};

// Where the desktop lists its media players (Linux), they say who owns the
// session; the now-playing helper is the Mac's way.
SessionFacts sessionFacts(MediaPlayerService* players) {
    if (players) {
        if (auto current = MediaPlayerService::nowPlaying(players->players())) {
            return {current->applicationID, current->title, current->isPlaying};
        }
        return {};
    }
    if (auto recent = AdapterNowPlaying::recentOwner(kRecentOwnerAge)) {
        return {recent->ownerBundleID(), recent->title, true};
    }
    if (auto snapshot = AdapterNowPlaying::getSync()) {
        return {snapshot->ownerBundleID(), snapshot->title, snapshot->isPlaying};
    }
    return {};
}
}  // namespace

std::shared_ptr<AppCoordinator> AppCoordinator::make(const Platform& services, Parts parts) {
    return std::make_shared<AppCoordinator>(Key{}, services, std::move(parts));
}

AppCoordinator::AppCoordinator(Key, const Platform& services, Parts parts)
    : services_(services),
      tap_(std::make_shared<MediaKeyTap>(*services.eventTaps)),
      permission_(std::make_shared<AccessibilityPermission>(*services.accessibility,
                                                            services.distributedNotifications)),
      parts_(std::move(parts)),
      commandQueue_(queueLabel(".commands")) {}

AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::reportRoutingOff(bool off) {
    if (parts_.statusItem) {
        parts_.statusItem->setRoutingOff(off);
    }
    routingOffReported_.emit(off);
}

void AppCoordinator::reportPermissionWarning() {
    setPermissionWarning(true);
    permissionWarningReported_.emit();
}

void AppCoordinator::reportState() {
    pushStateToPanel();
    stateReported_.emit();
}

void AppCoordinator::start() {
    TAVLO_CHECK_MAIN_THREAD("AppCoordinator");
    auto self = shared_from_this();
    tap_->setDelegate(self);
    if (parts_.statusItem) {
        parts_.statusItem->setOnLeftClick(
            weakly(self, [](AppCoordinator& c, const std::shared_ptr<StatusBarButton>& b) {
                if (c.parts_.panel) {
                    c.parts_.panel->toggle(b);
                }
            }));
    }
    if (parts_.panel) {
        connections_.push_back(parts_.panel->targetSelected().connect(
            weakly(self, [](AppCoordinator& c, const std::optional<std::string>& id) {
                Preferences::setSelectedTargetAppID(
                    id.value_or(std::string(Preferences::autoSentinel)));
                c.updateActiveController();
            })));
    }
    connections_.push_back(permission_->trustChanged().connect(
        weakly(self, [](AppCoordinator& c, bool trusted) { c.permissionChanged(trusted); })));
    connections_.push_back(permission_->staleTrustSuspected().connect(
        weakly(self, [](AppCoordinator& c) { c.pushStateToPanel(); })));

    if (Preferences::hasCompletedOnboarding()) {
        permission_->promptIfNeeded();
        log_.info(kTrustAtLaunch, permission_->isTrusted());
        if (permission_->isTrusted()) {
            startTap();
        }
    } else {
        log_.info(kFirstLaunch);
        if (permission_->isTrusted()) {
            startTap();
        }
        std::weak_ptr<AppCoordinator> weak = self;
        onboardingWindowController_ = OnboardingWindowController::make(
            OnboardingWindowController::Services::of(services_),
            [weak] {
                auto c = weak.lock();
                return c ? c->onboardingGranted() : true;
            },
            weakly(self, [](AppCoordinator& c) { c.onboardingFinished(); }));
        onboardingWindowController_->show();
    }
    permission_->startMonitoring();
    refreshPermissionWarning();
    pushStateToPanel();
    updateActiveController();
    if (parts_.startUpdater) {
        parts_.startUpdater();
    }
    if (std::optional<std::string> script = AdapterNowPlaying::scriptURL()) {
        globalQueue(QualityOfService::utility)
            .async([launcher = services_.processes, path = *script] {
                LeftoverHelperCleanup::run(*launcher, path);
            });
    }
}

void AppCoordinator::setPermissionWarning(bool warning) {
    if (parts_.statusItem) {
        parts_.statusItem->setPermissionWarning(warning);
    }
}

void AppCoordinator::refreshPermissionWarning() {
    setPermissionWarning(!permission_->isTrusted() || !tap_->isRunning());
}

void AppCoordinator::pushStateToPanel() {
    TAVLO_CHECK_MAIN_THREAD("AppCoordinator");
    if (!parts_.panel) {
        return;
    }
    parts_.panel->setPermissionState(permission_->isTrusted(), tap_->isRunning(),
                                     permission_->sawChangeWhileUntrusted());
    parts_.panel->setSelection(currentTargetID_);
}

void AppCoordinator::permissionChanged(bool trusted) {
    TAVLO_CHECK_MAIN_THREAD("AppCoordinator");
    log_.info(kPermissionChanged, trusted);
    setPermissionWarning(!trusted);
    if (!trusted) {
        tap_->stop();
    } else {
        startTap();
    }
    pushStateToPanel();
}

bool AppCoordinator::onboardingGranted() {
    if (!tap_->isRunning()) {
        startTap();
    }
    pushStateToPanel();
    return tap_->isRunning();
}

void AppCoordinator::onboardingFinished() {
    Preferences::setHasCompletedOnboarding(true);
    if (permission_->isTrusted() && !tap_->isRunning()) {
        startTap();
    }
    refreshPermissionWarning();
    pushStateToPanel();
    // The window controller is on the stack of this call: it goes when that
    // unwinds.
    onboardingWindowController_.reset();
}

void AppCoordinator::startTap() {
    TAVLO_CHECK_MAIN_THREAD("AppCoordinator");
    bool ok = tap_->start();
    if (ok) {
        log_.info(kTapRunning);
    } else {
        log_.error(kTapFailed);
        reportPermissionWarning();
    }
    reportState();
}

std::optional<std::string> AppCoordinator::currentTargetID() const {
    return currentTargetID_;
}

std::shared_ptr<MusicAppController> AppCoordinator::activeController() const {
    std::lock_guard<std::mutex> guard(controllerLock_);
    return activeController_;
}

void AppCoordinator::updateActiveController() {
    TAVLO_CHECK_MAIN_THREAD("AppCoordinator");
    std::string id =
        Preferences::selectedTargetAppID().value_or(std::string(Preferences::autoSentinel));
    if (id == Preferences::routingOffSentinel) {
        id = Preferences::autoSentinel;
    }
    if (id == Preferences::autoSentinel) {
        currentTargetID_ = std::string(Preferences::autoSentinel);
        {
            std::lock_guard<std::mutex> guard(controllerLock_);
            activeController_.reset();
        }
        {
            std::lock_guard<std::mutex> guard(controllerLock_);
            isAutoRouting_ = true;
        }
        log_.info(kRoutingAutomatically);
        reportRoutingOff(false);
    } else {
        {
            std::lock_guard<std::mutex> guard(controllerLock_);
            isAutoRouting_ = false;
        }
        if (auto target = TargetAppRegistry::app(id)) {
            currentTargetID_ = target->id;
            // A fresh controller on every change of selection.
            std::shared_ptr<MusicAppController> controller =
                ControllerFactory::controller(*target, services_);
            {
                std::lock_guard<std::mutex> guard(controllerLock_);
                activeController_ = std::move(controller);
            }
            log_.info(kRoutingTo, target->displayName);
        } else {
            currentTargetID_.reset();
            {
                std::lock_guard<std::mutex> guard(controllerLock_);
                activeController_.reset();
            }
            log_.info(kNoTarget);
        }
        reportRoutingOff(!currentTargetID_.has_value());
    }
    reportState();
}

bool AppCoordinator::mediaKeyTap(MediaKeyTap& /*tap*/, MediaKey key, bool isKeyDown,
                                 bool isRepeat) {
    bool automatic = false;
    {
        std::lock_guard<std::mutex> guard(controllerLock_);
        automatic = isAutoRouting_;
    }
    std::shared_ptr<MusicAppController> controller;
    {
        std::lock_guard<std::mutex> guard(controllerLock_);
        controller = activeController_;
    }
    bool passes = !controller && !automatic;
    if (!passes && isKeyDown && !isRepeat) {
        log_.info(kKeyDown, toString(key));
        commandQueue_.async([weak = weak_from_this(), automatic, controller, key] {
            if (auto self = weak.lock()) {
                self->commandJob(automatic, controller, key);
            }
        });
        return true;
    }
    return !passes;
}

void AppCoordinator::commandJob(bool automatic, const std::shared_ptr<MusicAppController>& pinned,
                                MediaKey key) {
    TAVLO_CHECK_ON_QUEUE(commandQueue_, "AppCoordinator");
    std::shared_ptr<MusicAppController> controller = pinned;
    if (automatic) {
        controller = autoController();
        if (!controller) {
            if (key == MediaKey::playPause) {
                launchDefaultPlayer();
            }
            return;
        }
    }
    if (controller) {
        dispatch(key, *controller);
    }
}

void AppCoordinator::dispatch(MediaKey key, MusicAppController& controller) {
    const TargetApp& target = controller.targetApp();
    if (!target.isWeb() && !TargetAppPresence::runningApplication(target)) {
        if (key != MediaKey::playPause) {
            return;
        }
        if (auto url = TargetAppPresence::applicationURL(target)) {
            log_.info(kLaunching, target.displayName);
            openApplication(*url);
        }
        return;
    }
    switch (key) {
        case MediaKey::playPause:
            controller.playPause();
            break;
        case MediaKey::next:
        case MediaKey::fast:
            controller.nextTrack();
            break;
        case MediaKey::previous:
        case MediaKey::rewind:
            controller.previousTrack();
            break;
    }
}

void AppCoordinator::openApplication(const std::string& url) {
    services_.workspace->openApplication(url, OpenConfiguration{}, nullptr);
}

std::shared_ptr<MusicAppController> AppCoordinator::controllerFor(const TargetApp& target) {
    auto it = autoControllers_.find(target.id);
    if (it != autoControllers_.end()) {
        return it->second;
    }
    auto controller = ControllerFactory::controller(target, services_);
    if (controller) {
        autoControllers_.emplace(target.id, controller);
    }
    return controller;
}

std::shared_ptr<MusicAppController> AppCoordinator::autoController() {
    // A decision taken "later" than now (a negative age) is within the window.
    if (lastAutoResolution_ && now() - lastAutoResolution_->at <= kReuseWindow) {
        if (auto target = TargetAppRegistry::app(lastAutoResolution_->id)) {
            return controllerFor(*target);
        }
    }

    SessionFacts session = sessionFacts(services_.mediaPlayers.get());
    WebTabMatchMap tabs = WebTabDetection::cachedMatches();
    if (RoutingResolver::needsTabRefresh(session.owner, tabs)) {
        tabs = WebTabDetection::refreshMatches(WebTabDetection::Services::of(services_));
    }
    auto id = RoutingResolver::resolve(
        session.owner, session.title, session.isPlaying, tabs, Preferences::lastResolvedTargetID(),
        TargetAppRegistry::defaultInstalledID(), &RoutingResolver::isAvailable);
    auto target = id ? TargetAppRegistry::app(*id) : std::nullopt;
    if (!target) {
        log_.info(kAutoNothingResolved);
        return nullptr;
    }
    lastAutoResolution_ = Resolution{target->id, now()};
    Preferences::setLastResolvedTargetID(target->id);
    log_.info(kAutoRoutingTo, target->displayName, session.owner.value_or(kNoOwner));
    return controllerFor(*target);
}

void AppCoordinator::launchDefaultPlayer() {
    auto id = TargetAppRegistry::defaultInstalledID();
    if (!id) {
        return;
    }
    auto target = TargetAppRegistry::app(*id);
    if (!target) {
        return;
    }
    auto url = TargetAppPresence::applicationURL(*target);
    if (!url) {
        return;
    }
    log_.info(kAutoLaunching, target->displayName);
    openApplication(*url);
}

}  // namespace tavlo
