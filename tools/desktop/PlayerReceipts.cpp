#include "PlayerReceipts.h"

#include <array>

namespace tavlo {

namespace {

// Parts of the simulated players' own lines, as they log what reached them.
constexpr std::array<std::string_view, 8> kReceiptMarks = {
    " received key ",                         // a key stroke posted to an application
    " received Apple Event ",                 // an Apple Event, answered or failed
    " not permitted (",                       // an Apple Event the user did not allow
    " ran JavaScript in ",                    // a script that found no player control
    " refused JavaScript from Apple Events",  // a browser that allows no scripts
    " has no tab for the script",             // a script for a tab that is gone
    "now-playing session of ",                // a command to the now-playing session
    "now-playing command ",                   // one with no session, or ignored
};

// A web player's own line: "<player> tab in <browser>: <command>".
bool isWebPlayerCommand(std::string_view message) {
    std::size_t tab = message.find(" tab in ");
    return tab != std::string_view::npos && tab > 0 &&
           message.find(": ", tab) != std::string_view::npos;
}

}  // namespace

bool isPlayerReceipt(std::string_view message) {
    for (std::string_view mark : kReceiptMarks) {
        if (message.find(mark) != std::string_view::npos) {
            return true;
        }
    }
    return isWebPlayerCommand(message);
}

}  // namespace tavlo
