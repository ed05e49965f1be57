#include "backends/linux/LinuxPlayerServices.h"

#include "backends/linux/LinuxAutomationConsent.h"
#include "backends/linux/LinuxKeyCaptureTrust.h"
#include "backends/linux/LinuxWorkspace.h"
#include "backends/linux/MprisMediaPlayerService.h"
#include "backends/linux/MprisNowPlaying.h"
#include "backends/linux/MprisPlayers.h"
#include "backends/linux/PulseAudioProcesses.h"
#include "base/ThreadCheck.h"
#include "platform/Platform.h"

namespace tavlo {

std::shared_ptr<LinuxPlayerServices> LinuxPlayerServices::install(Platform& platform,
                                                                  const Addresses& addresses) {
    TAVLO_CHECK_MAIN_THREAD("LinuxPlayerServices");
    auto bus = MprisPlayers::connect(addresses.bus);
    if (!bus) {
        return nullptr;
    }
    auto services = std::make_shared<LinuxPlayerServices>();
    services->bus = bus;
    services->players =
        std::make_shared<MprisMediaPlayerService>(bus, platform.workspaceNotifications);
    services->nowPlaying =
        std::make_shared<MprisNowPlaying>(services->players, platform.http, bus->changed);
    services->keyCapture = std::make_shared<LinuxKeyCaptureTrust>();

    platform.mediaPlayers = services->players;
    platform.workspace = std::make_shared<LinuxWorkspace>(services->players);
    platform.nowPlaying = services->nowPlaying;
    platform.audioProcesses =
        std::make_shared<PulseAudioProcesses>(services->players, addresses.soundServer);
    platform.appleEventConsent = std::make_shared<LinuxAutomationConsent>();
    platform.accessibility = services->keyCapture;
    return services;
}

}  // namespace tavlo
