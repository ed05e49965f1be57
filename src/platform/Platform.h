#pragma once

#include <memory>

namespace tavlo {

class AboutPanel;
class AccessibilityService;
class AppleEventConsent;
class ApplicationShell;
class AudioProcesses;
class DefaultsStore;
class DistributedNotifications;
class EventMonitors;
class EventTapService;
class Haptics;
class HttpClient;
class ImageDecoder;
class KeyCaptureStatus;
class KeyEventPoster;
class LoginItems;
class MediaPlayerService;
class MetadataIndex;
class NativeWindowStyle;
class NotificationCenter;
class NowPlayingService;
class OperatingSystem;
class ProcessLauncher;
class ReduceMotionSetting;
class ScreenGeometry;
class ScriptingBridge;
class SoftwareUpdater;
class StatusBar;
class WindowFactory;
class Workspace;

// The platform services the core reaches the system through. A backend fills
// them in at start-up (or a test, with the simulated Mac); the core never
// checks for an absent service it needs.
struct Platform {
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<EventTapService> eventTaps;
    std::shared_ptr<KeyEventPoster> keyEvents;
    std::shared_ptr<ScriptingBridge> scriptingBridge;
    std::shared_ptr<AppleEventConsent> appleEventConsent;
    std::shared_ptr<AccessibilityService> accessibility;
    std::shared_ptr<DistributedNotifications> distributedNotifications;
    std::shared_ptr<ApplicationShell> shell;
    std::shared_ptr<DefaultsStore> defaults;
    std::shared_ptr<ProcessLauncher> processes;

    std::shared_ptr<OperatingSystem> operatingSystem;
    // The process's default notification centre, and the workspace's.
    std::shared_ptr<NotificationCenter> notifications;
    std::shared_ptr<NotificationCenter> workspaceNotifications;
    std::shared_ptr<AudioProcesses> audioProcesses;
    std::shared_ptr<MetadataIndex> metadata;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<LoginItems> loginItems;
    std::shared_ptr<SoftwareUpdater> softwareUpdater;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<AboutPanel> aboutPanel;
    std::shared_ptr<ReduceMotionSetting> reduceMotion;
    std::shared_ptr<StatusBar> statusBar;
    std::shared_ptr<WindowFactory> windows;
    std::shared_ptr<EventMonitors> eventMonitors;
    std::shared_ptr<ScreenGeometry> screens;
    std::shared_ptr<ImageDecoder> imageDecoder;
    // Optional: none where the toolkit's own windows need nothing added.
    std::shared_ptr<NativeWindowStyle> nativeWindowStyle;
    // Optional: the desktop's media players (MPRIS on Linux); none on a Mac,
    // whose players are driven by their own control methods. Where present,
    // every native player is driven through it.
    std::shared_ptr<MediaPlayerService> mediaPlayers;
    // Optional: the system's current now-playing record; none where the
    // system keeps none.
    std::shared_ptr<NowPlayingService> nowPlaying;
    // Optional: which way the media keys come in, where a desktop has several
    // (Linux); none on a Mac, whose one way is the event tap.
    std::shared_ptr<KeyCaptureStatus> keyCapture;
};

// The installed context's platform services.
Platform& platform();

}  // namespace tavlo
