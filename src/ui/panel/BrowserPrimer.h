#pragma once

#include <string>

namespace tavlo {

// The panel's offer to ask one browser for its Automation consent.
struct BrowserPrimer {
    std::string bundleID;
    std::string name;  // the browser's display name
    bool operator==(const BrowserPrimer&) const = default;
};

}  // namespace tavlo
