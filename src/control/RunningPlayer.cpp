#include "control/RunningPlayer.h"

#include <string_view>

#include "platform/Workspace.h"

namespace tavlo {

namespace {
constexpr std::string_view kNotRunningKeyIgnored = "%{public}s not running; ignoring key";
}  // namespace

std::optional<RunningApplication> runningPlayerForCommand(Workspace& workspace,
                                                          const TargetApp& target,
                                                          const Logger& log) {
    // The first running instance the system lists, as for any native player.
    auto running = workspace.runningApplications(target.bundleID);
    if (running.empty()) {
        log.info(kNotRunningKeyIgnored, target.displayName);
        return std::nullopt;
    }
    return running.front();
}

}  // namespace tavlo
