#include "platform/macos/MacPlatform.h"

#include <memory>
#include <string>

#include "base/Identity.h"
#include "platform/Platform.h"
#include "platform/macos/MacAboutPanel.h"
#include "platform/macos/MacAccessibility.h"
#include "platform/macos/MacAppleEventConsent.h"
#include "platform/macos/MacApplicationShell.h"
#include "platform/macos/MacAudioProcessList.h"
#include "platform/macos/MacDefaultsStore.h"
#include "platform/macos/MacDistributedNotifications.h"
#include "platform/macos/MacEventTapService.h"
#include "platform/macos/MacHaptics.h"
#include "platform/macos/MacKeyEventPoster.h"
#include "platform/macos/MacLoginItems.h"
#include "platform/macos/MacMediaRemoteBridge.h"
#include "platform/macos/MacMetadataIndex.h"
#include "platform/macos/MacNotificationCenter.h"
#include "platform/macos/MacOperatingSystem.h"
#include "platform/macos/MacReduceMotionSetting.h"
#include "platform/macos/MacScriptingBridge.h"
#include "platform/macos/MacSoftwareUpdater.h"
#include "platform/macos/MacStatusBar.h"
#include "platform/macos/MacWindowStyle.h"
#include "platform/macos/MacWorkspace.h"
#include "platform/posix/PosixHttpClient.h"
#include "platform/posix/PosixProcessLauncher.h"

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
    platform.mediaRemote = std::make_shared<MacMediaRemoteBridge>();
    platform.audioProcesses = std::make_shared<MacAudioProcessList>();
    platform.metadata = std::make_shared<MacMetadataIndex>();
    platform.loginItems = std::make_shared<MacLoginItems>();
    platform.softwareUpdater = std::make_shared<MacSoftwareUpdater>();
    platform.haptics = std::make_shared<MacHaptics>();
    platform.aboutPanel = std::make_shared<MacAboutPanel>();
    platform.reduceMotion = std::make_shared<MacReduceMotionSetting>();
    platform.statusBar = std::make_shared<MacStatusBar>();
    platform.nativeWindowStyle = std::make_shared<MacWindowStyle>();
}

}  // namespace tavlo
