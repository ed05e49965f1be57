#include "backends/posix/UserDefaultsLocation.h"

#include <cstdlib>

namespace tavlo {

std::string userDefaultsPath() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) {
        return std::string(config) + "/tavlo/defaults.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != 0 ? home : ".") + "/.config/tavlo/defaults.json";
}

}  // namespace tavlo
