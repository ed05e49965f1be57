#pragma once

#include <memory>

namespace tavlo {

class AccessibilityService;
class AppleEventConsent;
class ApplicationShell;
class DefaultsStore;
class DistributedNotifications;
class EventTapService;
class ImageDecoder;
class KeyEventPoster;
class ProcessLauncher;
class ScriptingBridge;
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
    std::shared_ptr<ImageDecoder> imageDecoder;
};

// The installed context's platform services.
Platform& platform();

}  // namespace tavlo
