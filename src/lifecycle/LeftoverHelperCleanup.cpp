#include "lifecycle/LeftoverHelperCleanup.h"

#include "base/ThreadCheck.h"
#include "platform/CollectedRun.h"

namespace tavlo {

namespace {
// The characters an extended regular expression gives a meaning to.
constexpr std::string_view kSpecial = R"(\^$.|?*+()[]{})";
// The script is one argument of the helper's command line: a space or the
// line's end on either side.
constexpr std::string_view kWordStart = "(^| )";
constexpr std::string_view kWordEnd = "( |$)";
constexpr const char* kFullCommandLine = "-f";
}  // namespace

std::string LeftoverHelperCleanup::literalPattern(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (kSpecial.find(c) != std::string_view::npos) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string LeftoverHelperCleanup::pattern(std::string_view scriptPath) {
    return std::string(kWordStart) + literalPattern(scriptPath) + std::string(kWordEnd);
}

LaunchRequest LeftoverHelperCleanup::request(std::string_view scriptPath) {
    LaunchRequest request;
    request.executable = std::string(kPkill);
    request.arguments = {kFullCommandLine, pattern(scriptPath)};
    request.standardOutput = OutputMode::nullDevice;
    request.standardError = OutputMode::nullDevice;
    return request;
}

void LeftoverHelperCleanup::run(ProcessLauncher& launcher, std::string_view scriptPath) {
    TAVLO_CHECK_OFF_MAIN_THREAD("LeftoverHelperCleanup::run");
    CollectedRun::run(launcher, request(scriptPath), kPkillLimit);
}

}  // namespace tavlo
