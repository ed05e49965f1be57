#pragma once

#include <string>

namespace tavlo {

// The three JavaScript snippets that press a web player's controls.
struct WebTransportScript {
    std::string toggle;
    std::string next;
    std::string previous;

    bool operator==(const WebTransportScript&) const = default;
};

}  // namespace tavlo
