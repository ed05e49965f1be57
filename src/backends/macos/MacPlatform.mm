#include "backends/macos/MacPlatform.h"

#include <memory>
#include <string>

#include "backends/macos/MacAboutPanel.h"
#include "backends/macos/MacAccessibility.h"
#include "backends/macos/MacAppleEventConsent.h"
#include "backends/macos/MacApplicationShell.h"
#include "backends/macos/MacAudioProcessList.h"
#include "backends/macos/MacDefaultsStore.h"
#include "backends/macos/MacDistributedNotifications.h"
#include "backends/macos/MacEventMonitors.h"
#include "backends/macos/MacEventTapService.h"
#include "backends/macos/MacHaptics.h"
#include "backends/macos/MacKeyEventPoster.h"
#include "backends/macos/MacLoginItems.h"
#include "backends/macos/MacMediaRemoteBridge.h"
#include "backends/macos/MacMetadataIndex.h"
#include "backends/macos/MacNotificationCenter.h"
#include "backends/macos/MacOperatingSystem.h"
#include "backends/macos/MacReduceMotionSetting.h"
#include "backends/macos/MacScriptingBridge.h"
#include "backends/macos/MacSoftwareUpdater.h"
#include "backends/macos/MacStatusBar.h"
#include "backends/macos/MacWindowStyle.h"
#include "backends/macos/MacWorkspace.h"
#include "backends/posix/PosixHttpClient.h"
#include "backends/posix/PosixProcessLauncher.h"
#include "base/Identity.h"
#include "platform/AudioObjectProcesses.h"
#include "platform/MediaRemoteNowPlaying.h"
#include "platform/Platform.h"

namespace tavlo {

void installMacPlatform(Platform& platform) {
    platform.workspace = std::make_shared<MacWorkspace>();
    platform.eventTaps = std::make_shared<MacEventTapService>();
    platform.keyEvents = std::make_shared<MacKeyEventPoster>();
    platform.scriptingBridge = std::make_shared<MacScriptingBridge>();
    platform.appleEventConsent = std::make_shared<MacAppleEventConsent>();
    platform.accessibility = std::make_shared<MacAccessibility>();
    platform.distributedNotifications = std::make_shared<MacDistributedNotifications>();
    platform.shell = std::make_shared<MacApplicationShell>();
    platform.defaults = std::make_shared<MacDefaultsStore>(std::string(kAppIdentifier));
    platform.processes = std::make_shared<PosixProcessLauncher>();
    platform.http = std::make_shared<PosixHttpClient>();
    platform.operatingSystem = std::make_shared<MacOperatingSystem>();
    platform.notifications =
        std::make_shared<MacNotificationCenter>(MacNotificationCenter::Kind::defaultCenter);
    platform.workspaceNotifications =
        std::make_shared<MacNotificationCenter>(MacNotificationCenter::Kind::workspace);
    platform.nowPlaying = std::make_shared<MediaRemoteNowPlaying>(
        std::make_shared<MacMediaRemoteBridge>(), platform.notifications);
    platform.audioProcesses = std::make_shared<AudioObjectProcesses>(
        std::make_shared<MacAudioProcessList>(), platform.operatingSystem);
    platform.metadata = std::make_shared<MacMetadataIndex>();
    platform.loginItems = std::make_shared<MacLoginItems>();
    platform.softwareUpdater = std::make_shared<MacSoftwareUpdater>();
    platform.haptics = std::make_shared<MacHaptics>();
    platform.aboutPanel = std::make_shared<MacAboutPanel>();
    platform.reduceMotion = std::make_shared<MacReduceMotionSetting>();
    platform.statusBar = std::make_shared<MacStatusBar>();
    platform.nativeWindowStyle = std::make_shared<MacWindowStyle>();
    platform.eventMonitors = std::make_shared<MacEventMonitors>(platform.eventMonitors);
}

}  // namespace tavlo
