#pragma once

#include <string>

namespace tavlo {

// The Automation warning row: the application or browser it is about, the
// body text and the headline.
struct AutomationWarning {
    std::string name;
    std::string explanation;
    std::string title;
    bool operator==(const AutomationWarning&) const = default;
};

}  // namespace tavlo
