#include "backends/sim/SimulatedMac.h"

#include "backends/sim/SimAboutPanel.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimDefaultsStore.h"
#include "backends/sim/SimDistributedNotifications.h"
#include "backends/sim/SimEventMonitors.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimHaptics.h"
#include "backends/sim/SimHttpResponder.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimLoginItems.h"
#include "backends/sim/SimMediaRemote.h"
#include "backends/sim/SimMetadataIndex.h"
#include "backends/sim/SimNativePlayers.h"
#include "backends/sim/SimNotificationCenter.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimOperatingSystem.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "backends/sim/SimReduceMotionSetting.h"
#include "backends/sim/SimScreenGeometry.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimSoftwareUpdater.h"
#include "backends/sim/SimStatusBar.h"
#include "backends/sim/SimWindowFactory.h"
#include "backends/sim/SimWorkspace.h"
#include "platform/AudioObjectProcesses.h"
#include "platform/MediaRemoteNowPlaying.h"
#include "platform/RecentImageDecoder.h"

namespace tavlo {

namespace {
constexpr std::string_view kPkillPath = "/usr/bin/pkill";
}  // namespace

SimulatedMac::SimulatedMac()
    : workspace_(std::make_shared<SimWorkspace>()),
      eventTaps_(std::make_shared<SimEventTapService>()),
      processes_(std::make_shared<SimProcessLauncher>()),
      defaults_(std::make_shared<SimDefaultsStore>()),
      shell_(std::make_shared<SimApplicationShell>()),
      consent_(std::make_shared<SimAppleEventConsent>(workspace_)),
      distributedNotifications_(std::make_shared<SimDistributedNotifications>()),
      accessibility_(std::make_shared<SimAccessibility>(distributedNotifications_)),
      keyEvents_(std::make_shared<SimKeyEventPoster>(workspace_)),
      scriptingBridge_(std::make_shared<SimScriptingBridge>(workspace_, consent_)),
      imageDecoder_(std::make_shared<SimImageDecoder>()),
      nowPlaying_(std::make_shared<SimNowPlaying>()),
      browsers_(std::make_shared<SimBrowsers>(workspace_, consent_)),
      haptics_(std::make_shared<SimHaptics>()),
      metadata_(std::make_shared<SimMetadataIndex>()),
      notifications_(std::make_shared<SimNotificationCenter>()),
      workspaceNotifications_(std::make_shared<SimNotificationCenter>()),
      mediaRemote_(std::make_shared<SimMediaRemote>(notifications_)),
      systemNowPlaying_(std::make_shared<MediaRemoteNowPlaying>(mediaRemote_, notifications_)),
      http_(std::make_shared<SimHttpResponder>()),
      audioProcesses_(std::make_shared<SimAudioProcesses>(workspace_)),
      nativePlayers_(
          std::make_shared<SimNativePlayers>(nowPlaying_, audioProcesses_, scriptingBridge_)),
      operatingSystem_(std::make_shared<SimOperatingSystem>()),
      windows_(std::make_shared<SimWindowFactory>()),
      loginItems_(std::make_shared<SimLoginItems>()),
      softwareUpdater_(std::make_shared<SimSoftwareUpdater>()),
      eventMonitors_(std::make_shared<SimEventMonitors>()),
      screens_(std::make_shared<SimScreenGeometry>()),
      statusBar_(std::make_shared<SimStatusBar>()),
      aboutPanel_(std::make_shared<SimAboutPanel>()),
      reduceMotion_(std::make_shared<SimReduceMotionSetting>()) {
    soundingProcesses_ = std::make_shared<AudioObjectProcesses>(audioProcesses_, operatingSystem_);
    connectServices();
}

SimulatedMac::~SimulatedMac() = default;

void SimulatedMac::connectServices() {
    // The workspace announces each application that comes to the front.
    std::weak_ptr<SimNotificationCenter> workspaceCentre = workspaceNotifications_;
    workspace_->setActivationListener([workspaceCentre](const RunningApplication& app) {
        if (auto centre = workspaceCentre.lock()) {
            centre->post(Notification{NotificationNames::kWorkspaceDidActivateApplication, app});
        }
    });
    // The system creates an event tap only for a process it trusts.
    std::weak_ptr<SimAccessibility> accessibility = accessibility_;
    eventTaps_->setTrustGate([accessibility] {
        auto trust = accessibility.lock();
        return trust && trust->readsTrusted();
    });
    nowPlaying_->installInto(*processes_, *shell_);

    // Browsers answer the scripts osascript brings them, and take the keys
    // posted to them to the tab in front.
    std::weak_ptr<SimBrowsers> browsers = browsers_;
    processes_->registerProgram(std::string(SimBrowsers::kOsascriptPath),
                                [browsers](const std::shared_ptr<SimProcess>& process) {
                                    if (auto b = browsers.lock()) {
                                        b->runOsascript(process);
                                    }
                                });
    // No helper of an earlier run lives on a fresh simulated Mac: pkill finds
    // nothing to end, which it reports with status 1.
    processes_->registerProgram(
        std::string(kPkillPath),
        [](const std::shared_ptr<SimProcess>& process) { process->exit(1); });
    keyEvents_->addListener([browsers](const SimKeyEventPoster::PostedKeyEvent& event) {
        if (auto b = browsers.lock()) {
            b->receiveKey(event.pid, event.keyCode, event.keyDown);
        }
    });
    // The native players act on what reaches them.
    std::weak_ptr<SimNativePlayers> players = nativePlayers_;
    scriptingBridge_->addListener([players](const SimScriptingBridge::ReceivedAppleEvent& event) {
        if (auto p = players.lock()) {
            p->receiveAppleEvent(event);
        }
    });
    keyEvents_->addListener([players](const SimKeyEventPoster::PostedKeyEvent& event) {
        if (auto p = players.lock()) {
            p->receiveKey(event);
        }
    });
    // A command of a session that a browser owns reaches the tab that plays.
    nowPlaying_->setCommandListener([browsers](const SimNowPlaying::Session& session, int number) {
        auto b = browsers.lock();
        for (WebCommand command : {WebCommand::toggle, WebCommand::next, WebCommand::previous}) {
            if (b && mediaRemoteID(command) == number &&
                !b->receiveSessionCommand(session.ownerBundleID, session.title, command) &&
                session.parentBundleID) {
                b->receiveSessionCommand(*session.parentBundleID, session.title, command);
            }
        }
    });
}

void SimulatedMac::installInto(Platform& platform) {
    platform.workspace = workspace_;
    platform.windows = windows_;
    platform.eventMonitors = eventMonitors_;
    platform.screens = screens_;
    platform.statusBar = statusBar_;
    platform.aboutPanel = aboutPanel_;
    platform.reduceMotion = reduceMotion_;
    platform.appleEventConsent = consent_;
    platform.distributedNotifications = distributedNotifications_;
    platform.accessibility = accessibility_;
    platform.keyEvents = keyEvents_;
    platform.scriptingBridge = scriptingBridge_;
    platform.eventTaps = eventTaps_;
    platform.processes = processes_;
    platform.defaults = defaults_;
    platform.shell = shell_;
    platform.imageDecoder = std::make_shared<RecentImageDecoder>(imageDecoder_);
    platform.haptics = haptics_;
    platform.metadata = metadata_;
    platform.notifications = notifications_;
    platform.workspaceNotifications = workspaceNotifications_;
    platform.nowPlaying = systemNowPlaying_;
    platform.http = http_;
    platform.audioProcesses = soundingProcesses_;
    platform.operatingSystem = operatingSystem_;
    platform.loginItems = loginItems_;
    platform.softwareUpdater = softwareUpdater_;
}

}  // namespace tavlo
