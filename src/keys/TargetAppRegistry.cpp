#include "keys/TargetAppRegistry.h"

#include <mutex>

#include "base/Context.h"
#include "keys/TargetAppPresence.h"
#include "platform/KeyCodes.h"
#include "web/WebPlayerRegistry.h"

namespace tavlo {

namespace {

namespace mod = ModifierFlags;
namespace key = KeyCode;

TargetApp scripted(std::string_view id, std::string name, std::string bundleID) {
    return TargetApp{std::string(id), std::move(name), std::move(bundleID),
                     ControlMethod::scriptingBridge()};
}

// Play/pause is Space without modifiers for every key-stroke player.
TargetApp keyed(std::string_view id, std::string name, std::string bundleID, KeyStroke next,
                KeyStroke previous) {
    return TargetApp{
        std::string(id), std::move(name), std::move(bundleID),
        ControlMethod::keystrokes(KeyMap{KeyStroke{key::kSpace, mod::kNone}, next, previous})};
}

TargetApp arrows(std::string_view id, std::string name, std::string bundleID,
                 std::uint64_t modifier) {
    return keyed(id, std::move(name), std::move(bundleID), KeyStroke{key::kRightArrow, modifier},
                 KeyStroke{key::kLeftArrow, modifier});
}

std::vector<TargetApp> makeNativeCatalogue() {
    return {
        scripted(TargetAppRegistry::kSpotifyID, "Spotify", "com.spotify.client"),
        scripted(TargetAppRegistry::kMusicID, "Apple Music", "com.apple.Music"),
        scripted("swinsian", "Swinsian", "com.swinsian.Swinsian"),
        arrows(TargetAppRegistry::kTidalID, "TIDAL", "com.tidal.desktop", mod::kCommand),
        arrows("deezer", "Deezer", "com.deezer.deezer-desktop", mod::kControl),
        arrows("qobuz", "Qobuz", "com.qobuz.QobuzDesktop", mod::kControl),
        arrows("amazon-music", "Amazon Music", "com.amazon.music", mod::kNone),
        arrows("soundcloud", "SoundCloud", "com.soundcloud.desktop", mod::kShift),
        arrows("daftcloud", "DaftCloud", "com.daftcloud.desktop", mod::kCommand),
        arrows("plexamp", "Plexamp", "tv.plex.plexamp", mod::kNone),
        arrows("pocket-casts", "Pocket Casts", "com.electron.pocket-casts", mod::kNone),
        arrows("vlc", "VLC", "org.videolan.vlc", mod::kCommand),
        // The one player whose next and previous are letter keys.
        keyed("youtube-music", "YouTube Music", "com.github.th-ch.youtube-music",
              KeyStroke{key::kN, mod::kShift}, KeyStroke{key::kP, mod::kShift}),
        arrows("vox", "Vox", "com.coppertino.Vox", mod::kCommand),
        arrows("doppler", "Doppler", "co.brushedtype.doppler-macos", mod::kCommand),
    };
}

// A web player's record carries its id and name; it has no bundle identifier.
std::vector<TargetApp> makeWebCatalogue() {
    std::vector<TargetApp> apps;
    for (const auto& target : WebPlayerRegistry::all()) {
        apps.push_back(TargetApp{target.id, target.displayName, "", ControlMethod::web(target)});
    }
    return apps;
}

// The system's own players: process-wide, in the context.
struct SystemPlayers {
    std::mutex mutex;
    std::vector<TargetApp> players;
};

const std::vector<TargetApp>& nativeCatalogue() {
    static const std::vector<TargetApp> catalogue = makeNativeCatalogue();
    return catalogue;
}

}  // namespace

std::vector<TargetApp> TargetAppRegistry::all() {
    std::vector<TargetApp> apps = nativeCatalogue();
    // The catalogue alone is a value that needs no context.
    if (!Context::hasCurrent()) {
        return apps;
    }
    auto& system = Context::current().get<SystemPlayers>();
    std::lock_guard<std::mutex> guard(system.mutex);
    apps.insert(apps.end(), system.players.begin(), system.players.end());
    return apps;
}

void TargetAppRegistry::setSystemPlayers(std::vector<TargetApp> players) {
    auto& system = Context::current().get<SystemPlayers>();
    std::lock_guard<std::mutex> guard(system.mutex);
    system.players = std::move(players);
}

const std::vector<TargetApp>& TargetAppRegistry::webApps() {
    static const std::vector<TargetApp> catalogue = makeWebCatalogue();
    return catalogue;
}

std::optional<TargetApp> TargetAppRegistry::app(const std::string& id) {
    for (const auto& app : webApps()) {
        if (app.id == id) {
            return app;
        }
    }
    for (const auto& app : all()) {
        if (app.id == id) {
            return app;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TargetAppRegistry::defaultInstalledID() {
    for (const auto& app : all()) {
        if (TargetAppPresence::isInstalled(app)) {
            return app.id;
        }
    }
    return std::nullopt;
}

}  // namespace tavlo
