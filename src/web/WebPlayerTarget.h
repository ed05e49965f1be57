#pragma once

#include <optional>
#include <string>
#include <vector>

#include "keys/KeyStroke.h"
#include "web/WebTransportScript.h"

namespace tavlo {

// One web player: its hosts, its player pages, its transport snippets, the key
// that toggles playback in a focused tab, and the page to open.
struct WebPlayerTarget {
    std::string id;
    std::string displayName;
    std::string iconAssetName;
    std::vector<std::string> hosts;
    std::vector<std::string> urlFilters;
    std::optional<std::string> launchURL;
    WebTransportScript script;
    KeyStroke fallbackKey;
    std::vector<std::string> playerPathPrefixes;
    std::vector<std::string> alwaysPlayerHosts;

    bool operator==(const WebPlayerTarget&) const = default;
};

}  // namespace tavlo
