#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backends/linux/MprisPlayer.h"
#include "catalogue/TargetApp.h"

namespace tavlo {

// Which target an MPRIS player stands for. A catalogue player that exists on
// Linux keeps its id, name and bundle identifier (matched by its bus name or
// desktop entry); a browser's player whose page is on a web player's hosts
// stands for that web player; any other player is a target of its own, its
// id the bus name without the `.instance…` suffix and its name its
// `Identity`. Pure; any thread.
struct MprisTargets {
    // The bus name without an `.instance…` suffix.
    static std::string playerID(std::string_view busName);
    // The application identifier the player's process is listed under: the
    // catalogue player's bundle identifier, else playerID().
    static std::string applicationID(const MprisPlayer& player);
    // The names a catalogue player goes by on Linux (its bus name's last part
    // and its desktop entry), by its bundle identifier; empty for others.
    static std::vector<std::string> linuxNames(std::string_view bundleID);
    // The target the player stands for, driven as a media player.
    static TargetApp target(const MprisPlayer& player);
    // The targets of players the catalogue does not know, one per target id,
    // in the players' order.
    static std::vector<TargetApp> systemPlayers(const std::vector<MprisPlayer>& players);
};

}  // namespace tavlo
