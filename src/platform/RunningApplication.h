#pragma once

#include <cstdint>
#include <string>

namespace tavlo {

// One running application as the workspace lists it.
struct RunningApplication {
    std::int32_t processIdentifier = 0;
    std::string bundleIdentifier;  // empty when the process has none
    std::string localizedName;
    bool operator==(const RunningApplication&) const = default;
};

}  // namespace tavlo
