#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tavlo {

class SimEventTapService;
class SimApplicationShell;
class SimDefaultsStore;
class SimProcessLauncher;
class SimBrowsers;
class SimNativePlayers;
class SimWorkspace;
class SimImageDecoder;
class SimNowPlaying;
class SimAppleEventConsent;
class SimAccessibility;
class SimDistributedNotifications;
class SimKeyEventPoster;
class SimScriptingBridge;
class SimAudioProcesses;
class SimHaptics;
class SimLoginItems;
class SimSoftwareUpdater;
class SimOperatingSystem;
class SimMetadataIndex;
class SimHttpResponder;
class SimMediaRemote;
class MediaRemoteNowPlaying;
class AudioObjectProcesses;
class SimNotificationCenter;
class SimWindowFactory;
class SimEventMonitors;
class SimScreenGeometry;
class SimStatusBar;
class SimAboutPanel;
class SimReduceMotionSetting;

// The simulated Mac: one object per context holding every simulated service
// and the world they share. Deterministic and in memory; time is the runtime's
// (virtual in tests and in the simulator). What the simulated applications
// receive is written to the log under the category "sim", which makes the
// simulator's transcript.
class SimulatedMac {
  public:
    SimulatedMac();
    ~SimulatedMac();
    SimulatedMac(const SimulatedMac&) = delete;
    SimulatedMac& operator=(const SimulatedMac&) = delete;

    // Puts every simulated service into `platform`.
    void installInto(Platform& platform);

    SimWorkspace& workspace() { return *workspace_; }
    SimEventTapService& eventTaps() { return *eventTaps_; }
    SimProcessLauncher& processes() { return *processes_; }
    SimDefaultsStore& defaults() { return *defaults_; }
    SimApplicationShell& shell() { return *shell_; }
    SimAppleEventConsent& consent() { return *consent_; }
    SimDistributedNotifications& distributedNotifications() { return *distributedNotifications_; }
    SimAccessibility& accessibility() { return *accessibility_; }
    SimKeyEventPoster& keyEvents() { return *keyEvents_; }
    SimScriptingBridge& scriptingBridge() { return *scriptingBridge_; }
    SimImageDecoder& imageDecoder() { return *imageDecoder_; }
    // The now-playing session, and the bundled helper that reports it.
    SimNowPlaying& nowPlaying() { return *nowPlaying_; }
    SimBrowsers& browsers() { return *browsers_; }
    // The native players acting on the Apple Events and keys they receive.
    SimNativePlayers& nativePlayers() { return *nativePlayers_; }
    SimHaptics& haptics() { return *haptics_; }
    // Spotlight: the applications' last-used dates.
    SimMetadataIndex& metadata() { return *metadata_; }
    // The private now-playing framework and the record it reports.
    SimMediaRemote& mediaRemote() { return *mediaRemote_; }
    // The system's now-playing record as the platform offers it, read through
    // that framework.
    MediaRemoteNowPlaying& systemNowPlaying() { return *systemNowPlaying_; }
    // The network: web services and pictures by their address.
    SimHttpResponder& http() { return *http_; }
    // The default notification centre and the workspace's.
    SimNotificationCenter& notifications() { return *notifications_; }
    SimNotificationCenter& workspaceNotifications() { return *workspaceNotifications_; }
    // Core Audio's client processes.
    SimAudioProcesses& audioProcesses() { return *audioProcesses_; }
    SimOperatingSystem& operatingSystem() { return *operatingSystem_; }
    SimWindowFactory& windows() { return *windows_; }
    SimLoginItems& loginItems() { return *loginItems_; }
    // The update framework; the feed address is the shell's.
    SimSoftwareUpdater& softwareUpdater() { return *softwareUpdater_; }
    SimEventMonitors& eventMonitors() { return *eventMonitors_; }
    SimScreenGeometry& screens() { return *screens_; }
    SimStatusBar& statusBar() { return *statusBar_; }
    SimAboutPanel& aboutPanel() { return *aboutPanel_; }
    SimReduceMotionSetting& reduceMotion() { return *reduceMotion_; }

  private:
    void connectServices();

    std::shared_ptr<SimWorkspace> workspace_;
    std::shared_ptr<SimEventTapService> eventTaps_;
    std::shared_ptr<SimProcessLauncher> processes_;
    std::shared_ptr<SimDefaultsStore> defaults_;
    std::shared_ptr<SimApplicationShell> shell_;
    std::shared_ptr<SimAppleEventConsent> consent_;
    std::shared_ptr<SimDistributedNotifications> distributedNotifications_;
    std::shared_ptr<SimAccessibility> accessibility_;
    std::shared_ptr<SimKeyEventPoster> keyEvents_;
    std::shared_ptr<SimScriptingBridge> scriptingBridge_;
    std::shared_ptr<SimImageDecoder> imageDecoder_;
    std::shared_ptr<SimNowPlaying> nowPlaying_;
    std::shared_ptr<SimBrowsers> browsers_;
    std::shared_ptr<SimHaptics> haptics_;
    std::shared_ptr<SimMetadataIndex> metadata_;
    std::shared_ptr<SimNotificationCenter> notifications_;
    std::shared_ptr<SimNotificationCenter> workspaceNotifications_;
    std::shared_ptr<SimMediaRemote> mediaRemote_;
    std::shared_ptr<MediaRemoteNowPlaying> systemNowPlaying_;
    std::shared_ptr<SimHttpResponder> http_;
    std::shared_ptr<SimAudioProcesses> audioProcesses_;
    std::shared_ptr<SimNativePlayers> nativePlayers_;
    std::shared_ptr<SimOperatingSystem> operatingSystem_;
    // The processes producing sound, read from the process objects.
    std::shared_ptr<AudioObjectProcesses> soundingProcesses_;
    std::shared_ptr<SimWindowFactory> windows_;
    std::shared_ptr<SimLoginItems> loginItems_;
    std::shared_ptr<SimSoftwareUpdater> softwareUpdater_;
    std::shared_ptr<SimEventMonitors> eventMonitors_;
    std::shared_ptr<SimScreenGeometry> screens_;
    std::shared_ptr<SimStatusBar> statusBar_;
    std::shared_ptr<SimAboutPanel> aboutPanel_;
    std::shared_ptr<SimReduceMotionSetting> reduceMotion_;
};

}  // namespace tavlo
