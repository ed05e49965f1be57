#include "backends/linux/MprisTargets.h"

#include <algorithm>
#include <optional>

#include "keys/TargetAppRegistry.h"
#include "web/WebPlayerRegistry.h"

namespace tavlo {

namespace {

constexpr std::string_view kPrefix = "org.mpris.MediaPlayer2.";

// The catalogue's players that run on Linux, by the name they take on the
// bus (after the prefix) or their desktop entry.
struct LinuxName {
    const char* catalogueID;
    const char* name;
};
constexpr LinuxName kLinuxNames[] = {
    {"spotify", "spotify"},
    {"vlc", "vlc"},
    {"plexamp", "plexamp"},
    {"youtube-music", "youtube-music"},
    {"youtube-music", "YoutubeMusic"},
};

std::string_view shortName(std::string_view playerID) {
    if (playerID.starts_with(kPrefix)) {
        playerID.remove_prefix(kPrefix.size());
    }
    return playerID;
}

std::optional<TargetApp> catalogueMatch(const MprisPlayer& player) {
    const std::string id = MprisTargets::playerID(player.busName);
    for (const LinuxName& entry : kLinuxNames) {
        if (shortName(id) == entry.name || player.desktopEntry == entry.name) {
            return TargetAppRegistry::app(entry.catalogueID);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string MprisTargets::playerID(std::string_view busName) {
    auto instance = busName.find(".instance", kPrefix.size());
    return std::string(busName.substr(0, instance));
}

std::string MprisTargets::applicationID(const MprisPlayer& player) {
    if (auto known = catalogueMatch(player)) {
        return known->bundleID;
    }
    return playerID(player.busName);
}

std::vector<std::string> MprisTargets::linuxNames(std::string_view bundleID) {
    std::vector<std::string> names;
    for (const LinuxName& entry : kLinuxNames) {
        auto app = TargetAppRegistry::app(entry.catalogueID);
        if (app && app->bundleID == bundleID) {
            names.emplace_back(entry.name);
        }
    }
    return names;
}

TargetApp MprisTargets::target(const MprisPlayer& player) {
    const std::string appID = applicationID(player);
    if (auto known = catalogueMatch(player)) {
        return TargetApp{known->id, known->displayName, appID, ControlMethod::mediaPlayer()};
    }
    for (const WebPlayerTarget& web : WebPlayerRegistry::all()) {
        if (!player.url.empty() && web.matches(player.url)) {
            return TargetApp{web.id, web.displayName, appID, ControlMethod::mediaPlayer()};
        }
    }
    const std::string name =
        player.identity.empty() ? std::string(shortName(appID)) : player.identity;
    return TargetApp{appID, name, appID, ControlMethod::mediaPlayer()};
}

std::vector<TargetApp> MprisTargets::systemPlayers(const std::vector<MprisPlayer>& players) {
    std::vector<TargetApp> targets;
    for (const MprisPlayer& player : players) {
        if (catalogueMatch(player)) {
            continue;
        }
        TargetApp app = target(player);
        auto same = [&](const TargetApp& other) { return other.id == app.id; };
        if (std::none_of(targets.begin(), targets.end(), same)) {
            targets.push_back(std::move(app));
        }
    }
    return targets;
}

}  // namespace tavlo
