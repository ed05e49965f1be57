#pragma once

#include <string_view>

namespace tavlo {

// The system's answer about Apple Events to one application.
enum class AutomationStatus {
    granted,        // Apple Events to the application are allowed
    denied,         // the user refused them
    notDetermined,  // not asked yet, or an answer that is not recognised
    notRunning,     // the application does not run, so the system cannot tell
};

// The case name ("notDetermined"), as log lines show it.
constexpr std::string_view toString(AutomationStatus status) {
    switch (status) {
        case AutomationStatus::granted:
            return "granted";
        case AutomationStatus::denied:
            return "denied";
        case AutomationStatus::notDetermined:
            return "notDetermined";
        case AutomationStatus::notRunning:
            return "notRunning";
    }
    return "notDetermined";
}

}  // namespace tavlo
