#pragma once

#include <map>
#include <string>

namespace tavlo {

class Workspace;

// One browser tab that holds a player page of a web player, as the tab scanner
// found it. Maps of matches are keyed by `targetID`.
struct WebTabMatch {
    std::string targetID;  // the web player's id
    std::string browserBundleID;
    std::string browserName;  // at scan time
    std::string url;          // trimmed of spaces and tabs
    std::string title;        // trimmed; empty when the browser gave none

    // Whether an application with `browserBundleID` runs now; asks the
    // workspace afresh on every call.
    bool isBrowserRunning(Workspace& workspace) const;

    bool operator==(const WebTabMatch&) const = default;
};

// Matches keyed by their `targetID`: at most one tab per web player.
using WebTabMatchMap = std::map<std::string, WebTabMatch>;

}  // namespace tavlo
