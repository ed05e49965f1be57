#include "keys/TargetAppRegistry.h"

#include <mutex>

#include "base/Context.h"
#include "keys/TargetAppPresence.h"
#include "web/WebPlayerRegistry.h"

namespace tavlo {

namespace {

namespace mod = ModifierFlags;

constexpr std::uint16_t kSpace = 49;
constexpr std::uint16_t kLeftArrow = 123;
constexpr std::uint16_t kRightArrow = 124;
constexpr std::uint16_t kKeyP = 35;
constexpr std::uint16_t kKeyN = 45;

TargetApp scripted(std::string id, std::string name, std::string bundleID) {
    return TargetApp{std::move(id), std::move(name), std::move(bundleID),
                     ControlMethod::scriptingBridge()};
}

// Play/pause is Space without modifiers for every key-stroke player.
TargetApp keyed(std::string id, std::string name, std::string bundleID, KeyStroke next,
                KeyStroke previous) {
    return TargetApp{
        std::move(id), std::move(name), std::move(bundleID),
        ControlMethod::keystrokes(KeyMap{KeyStroke{kSpace, mod::none}, next, previous})};
}

TargetApp arrows(std::string id, std::string name, std::string bundleID, std::uint64_t modifier) {
    return keyed(std::move(id), std::move(name), std::move(bundleID),
                 KeyStroke{kRightArrow, modifier}, KeyStroke{kLeftArrow, modifier});
}

std::vector<TargetApp> makeNativeCatalogue() {
    return {
        scripted("spotify", "Spotify", "com.spotify.client"),
        scripted("music", "Apple Music", "com.apple.Music"),
        scripted("swinsian", "Swinsian", "com.swinsian.Swinsian"),
        arrows("tidal", "TIDAL", "com.tidal.desktop", mod::command),
        arrows("deezer", "Deezer", "com.deezer.deezer-desktop", mod::control),
        arrows("qobuz", "Qobuz", "com.qobuz.QobuzDesktop", mod::control),
        arrows("amazon-music", "Amazon Music", "com.amazon.music", mod::none),
        arrows("soundcloud", "SoundCloud", "com.soundcloud.desktop", mod::shift),
        arrows("daftcloud", "DaftCloud", "com.daftcloud.desktop", mod::command),
        arrows("plexamp", "Plexamp", "tv.plex.plexamp", mod::none),
        arrows("pocket-casts", "Pocket Casts", "com.electron.pocket-casts", mod::none),
        arrows("vlc", "VLC", "org.videolan.vlc", mod::command),
        // The one player whose next and previous are letter keys.
        keyed("youtube-music", "YouTube Music", "com.github.th-ch.youtube-music",
              KeyStroke{kKeyN, mod::shift}, KeyStroke{kKeyP, mod::shift}),
        arrows("vox", "Vox", "com.coppertino.Vox", mod::command),
        arrows("doppler", "Doppler", "co.brushedtype.doppler-macos", mod::command),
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
