#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/WebCommand.h"

namespace tavlo {

// A web player's pages as the simulated browsers know them: the sites they
// live on, which of them hold a player, the key the player toggles on, and
// the exact JavaScript texts that press its controls. The simulated Mac keeps
// its own table rather than asking the application's catalogue, so that a
// wrong selector or host in the application fails against it. Immutable; safe
// from any thread.
//
// A site is named by its host; a page is on it when the URL's host, lower
// case, equals it or ends with "." and it. A text with a character no URL may
// hold (a space, a quote, a backslash), or without a host, is on no site.
struct SimWebPlayerPage {
    std::string id;           // the player's name in the received commands
    std::string displayName;  // the player's name in the transcript
    std::vector<std::string> sites;
    // Path beginnings of player pages; none means every page holds the player.
    std::vector<std::string> playerPaths;
    // Sites on which every page holds the player, whatever its path.
    std::vector<std::string> alwaysPlayerSites;
    std::uint16_t toggleKeyCode = 0;
    std::string toggle;
    std::string next;
    std::string previous;

    // The pages the browsers know, SoundCloud's first.
    static const std::vector<SimWebPlayerPage>& all();
    // The first player whose sites the URL is on; none otherwise.
    static const SimWebPlayerPage* forURL(std::string_view url);

    // Whether the URL is a page of this player that holds the player.
    bool holdsPlayer(std::string_view url) const;
    // The command that this exact JavaScript text presses; none for any other
    // text, which the page runs to no effect.
    std::optional<WebCommand> commandFor(std::string_view javaScript) const;
};

}  // namespace tavlo
