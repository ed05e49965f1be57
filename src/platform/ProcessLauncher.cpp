#include "platform/ProcessLauncher.h"

#include <system_error>

namespace tavlo {

std::string launchFailureDescription(const std::string& executable, int errorNumber) {
    return "launching " + executable + " failed: " + std::generic_category().message(errorNumber);
}

}  // namespace tavlo
