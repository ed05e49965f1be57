#pragma once

#include <string>

#include "catalogue/BrowserDialect.h"

namespace tavlo {

// One entry of the browser catalogue: a bundle identifier and the AppleScript
// dialect the browser speaks. The catalogue stores no names; a browser's name
// is the running application's.
struct SupportedBrowser {
    std::string bundleID;
    BrowserDialect dialect = BrowserDialect::chromium;

    bool operator==(const SupportedBrowser&) const = default;
};

}  // namespace tavlo
