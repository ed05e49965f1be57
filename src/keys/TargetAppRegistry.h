#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/TargetApp.h"

namespace tavlo {

// The compiled-in catalogue of players, built once on first use and
// immutable, followed by the players the system found that the catalogue
// does not know (on Linux, MPRIS players), which the backend sets. Any thread.
class TargetAppRegistry {
  public:
    // The ids of the players that the core reads in a way of their own.
    static constexpr std::string_view kSpotifyID = "spotify";
    static constexpr std::string_view kMusicID = "music";
    static constexpr std::string_view kTidalID = "tidal";

    // The native players, in catalogue order (the order breaks ties
    // elsewhere), then the system's own players in the order it found them
    // (none without an installed context).
    static std::vector<TargetApp> all();
    // Replaces the system's own players; the catalogue stays.
    static void setSystemPlayers(std::vector<TargetApp> players);
    // One record per web player, in the web catalogue's order.
    static const std::vector<TargetApp>& webApps();
    // The record with exactly that id: web players first, then native; none
    // when neither list has it.
    static std::optional<TargetApp> app(const std::string& id);
    // The id of the first installed native player, asking the system afresh.
    static std::optional<std::string> defaultInstalledID();
};

}  // namespace tavlo
