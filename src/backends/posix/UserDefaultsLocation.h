#pragma once

#include <string>

namespace tavlo {

// Where the programs on Linux keep the user's settings:
// $XDG_CONFIG_HOME/tavlo/defaults.json, else ~/.config/tavlo/defaults.json.
std::string userDefaultsPath();

}  // namespace tavlo
