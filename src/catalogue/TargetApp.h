#pragma once

#include <optional>
#include <string>

#include "catalogue/ControlMethod.h"

namespace tavlo {

// One controllable player. A value; copies are independent. Whether it is
// installed or running is asked of the system through `TargetAppPresence`.
struct TargetApp {
    std::string id;
    std::string displayName;
    std::string bundleID;  // empty for a web player
    ControlMethod method;

    std::optional<WebPlayerTarget> webTarget() const;
    bool isWeb() const { return method.isWeb(); }

    bool operator==(const TargetApp&) const = default;
};

}  // namespace tavlo
