#pragma once

#include <optional>
#include <string>

#include "base/Json.h"

namespace tavlo::sim {

// An application named in a scenario: a catalogue id ("tidal"), a bundle
// identifier ("com.example.Player"), or an object {"bundleID", "name", "path"}.
struct AppReference {
    std::string bundleID;
    std::string name;  // empty: the installed application's name, else the identifier
    std::string path;  // empty for the default location

    static std::optional<std::string> validate(const Json& value);
    // `value` must have passed validate().
    static AppReference from(const Json& value);
};

}  // namespace tavlo::sim
