#pragma once

#include <string>
#include <string_view>

namespace tavlo {

// The three JavaScript snippets that press a web player's controls. Each is a
// complete snippet evaluated inside the player's tab and ends with the
// expression 'ok'. The catalogue's snippets use single quotes only and hold no
// double quote and no backslash: they are placed in a double-quoted AppleScript
// string unchanged.
struct WebTransportScript {
    std::string toggle;
    std::string next;
    std::string previous;

    // The snippet that clicks the first element matching a CSS selector. The
    // selector is inserted unchanged (selectors are catalogue constants).
    static std::string click(std::string_view selector);
    // A script whose snippets click the three selectors.
    static WebTransportScript clicking(std::string_view toggle, std::string_view next,
                                       std::string_view previous);

    bool operator==(const WebTransportScript&) const = default;
};

}  // namespace tavlo
