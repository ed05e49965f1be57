#pragma once

#include <string>

namespace tavlo {

// The panel's Automation warning row: the player or browser that cannot be
// reached by Apple Events, and what the row says about it.
struct AutomationWarning {
    std::string name;
    std::string explanation;
    std::string title;
    bool operator==(const AutomationWarning&) const = default;
};

}  // namespace tavlo
