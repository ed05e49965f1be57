#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "web/WebTabMatch.h"

namespace tavlo {

// The two rules that decide whether a player row shows the "Playing" chip.
// Pure, safe from any thread. Which application an identifier belongs to is
// the one rule of catalogue/BundleOwnership.h.
namespace PlaybackChip {

// A native player: with a session owner, whether it is this player's and
// playing (the audible set is not consulted); without one, whether any
// audible process belongs to the player.
bool isPlaying(const std::string& appBundleID, const std::optional<std::string>& sessionOwner,
               bool sessionIsPlaying, const std::set<std::string>& audibleBundleIDs);

// A player tab: the session must be playing and owned by the tab's browser,
// and its title must not belong to one of the browser's other player tabs.
bool isPlaying(const WebTabMatch& tab, const std::optional<std::string>& sessionOwner,
               const std::optional<std::string>& sessionTitle, bool sessionIsPlaying,
               const std::vector<WebTabMatch>& siblings);

}  // namespace PlaybackChip

}  // namespace tavlo
