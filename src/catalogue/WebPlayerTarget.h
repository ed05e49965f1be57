#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/KeyStroke.h"
#include "catalogue/WebCommand.h"
#include "catalogue/WebTransportScript.h"

namespace tavlo {

// One web player: its hosts, its player pages, its transport snippets, the key
// that toggles playback in a focused tab, and the page to open. Immutable
// after construction; the operations are pure and safe from any thread.
//
// A URL is on a list of hosts when it parses as URL components, has a host,
// and that host, lower-cased, equals an entry or ends with "." and the entry.
// A text that does not parse, or has no host, is on no list.
struct WebPlayerTarget {
    // A URL's host, lower-cased, and its decoded path: what the rules read,
    // parsed once when one URL meets several players.
    struct PageAddress {
        std::string host;
        std::string path;
        // None for a text that does not parse or has no host.
        static std::optional<PageAddress> of(std::string_view url);
        // The same into `address`, whose buffers are reused from one URL to
        // the next; false where of() gives none (`address` then holds
        // anything).
        static bool read(std::string_view url, PageAddress& address);
    };

    std::string id;
    std::string displayName;
    std::string iconAssetName;
    std::vector<std::string> hosts;  // lower case
    std::vector<std::string> urlFilters;
    std::optional<std::string> launchURL;
    WebTransportScript script;
    KeyStroke fallbackKey;
    // Path prefixes of player pages; empty means every page is a player page.
    std::vector<std::string> playerPathPrefixes;
    // Hosts on which every page is a player page, whatever its path.
    std::vector<std::string> alwaysPlayerHosts;

    // Whether the URL is on one of the player's hosts.
    bool matches(std::string_view url) const;
    // Whether the URL is a player page: on the player's hosts, and either on an
    // always-player host or with a decoded path that begins with a prefix
    // (case-sensitive). Query and fragment play no part.
    bool isPlayerPage(std::string_view url) const;
    bool matches(const PageAddress& address) const;
    bool isPlayerPage(const PageAddress& address) const;
    // The snippet for the command.
    const std::string& js(WebCommand command) const;

    bool operator==(const WebPlayerTarget&) const = default;
};

}  // namespace tavlo
