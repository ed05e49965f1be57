#pragma once

#include <string>

namespace tavlo {

// The offer to ask one browser for its Automation consent.
struct BrowserPrimer {
    std::string bundleID;
    std::string name;
    bool operator==(const BrowserPrimer&) const = default;
};

}  // namespace tavlo
