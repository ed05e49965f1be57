#include "DesktopArguments.h"

#include <cstddef>
#include <utility>

namespace tavlo {

namespace {

constexpr const char* kWorldOption = "--world";
constexpr const char* kSimulatedOption = "--simulated";
constexpr const char* kUsage =
    "usage: tavlo [--world scenario.json | --simulated]\n"
    "  --world FILE  run against a simulated Mac set up from the world of the scenario FILE\n"
    "  --simulated   run against a simulated Mac set up from the built-in tour's world\n"
    "  --help        show this usage\n";

// Qt's own options that take a value; Qt reads them from the same line.
bool isQtOptionWithValue(const std::string& argument) {
    return argument == "-platform" || argument == "-display";
}

DesktopArguments failure(std::string error) {
    DesktopArguments result;
    result.action = DesktopArguments::Action::fail;
    result.error = std::move(error);
    return result;
}

}  // namespace

DesktopArguments DesktopArguments::parse(const std::vector<std::string>& arguments) {
    DesktopArguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            result.action = Action::showUsage;
            return result;
        }
        if (argument == kWorldOption) {
            if (!hasValue) {
                return failure("--world needs a scenario file");
            }
            if (!result.worldPath.empty()) {
                return failure("--world given twice");
            }
            result.worldPath = arguments[++i];
            result.simulated = true;
        } else if (argument == kSimulatedOption) {
            result.simulated = true;
        } else if (isQtOptionWithValue(argument)) {
            if (!hasValue) {
                return failure(argument + " needs a value");
            }
            ++i;
        } else {
            return failure("unknown argument: " + argument);
        }
    }
    return result;
}

const char* DesktopArguments::usage() {
    return kUsage;
}

}  // namespace tavlo
