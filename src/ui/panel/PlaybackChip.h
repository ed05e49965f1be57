#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "web/WebTabMatch.h"

namespace tavlo {

// The two rules that decide whether a player row shows the "Playing" chip.
// Pure, safe from any thread.
//
// An identifier belongs to a bundle identifier A when A is not empty and the
// identifier equals A or begins with A followed by "." (a helper process whose
// identifier extends the application's belongs to the application).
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

// Whether `identifier` belongs to `bundleID` (see above).
bool belongsTo(const std::string& identifier, const std::string& bundleID);

}  // namespace PlaybackChip

}  // namespace tavlo
