#pragma once

#include <memory>
#include <string>

namespace tavlo {

class LinuxKeyCaptureTrust;
class MprisMediaPlayerService;
class MprisNowPlaying;
class MprisPlayers;
struct Platform;

// The players' side of Tavlo on a Linux desktop: the MPRIS players of the
// session bus as the workspace, the media-player service, the now-playing
// record and (with the sound server) the processes producing sound, and the
// permissions as Linux has them. install() replaces those services of a
// platform whose other services are filled in already; main thread, at
// start-up. Held for the life of the process.
struct LinuxPlayerServices {
    // Where the services connect; empty: the user's session bus and default
    // sound server.
    struct Addresses {
        std::string bus;
        std::string soundServer;
    };

    // None, with a log line, when the bus cannot be reached; `platform` is
    // then left as it was.
    static std::shared_ptr<LinuxPlayerServices> install(Platform& platform,
                                                        const Addresses& addresses);

    std::shared_ptr<MprisPlayers> bus;
    std::shared_ptr<MprisMediaPlayerService> players;
    std::shared_ptr<MprisNowPlaying> nowPlaying;
    std::shared_ptr<LinuxKeyCaptureTrust> keyCapture;
};

}  // namespace tavlo
