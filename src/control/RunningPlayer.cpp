#include "control/RunningPlayer.h"

#include <string_view>

namespace tavlo {

namespace {
constexpr std::string_view kNotRunning = "%{public}s not running; ignoring key";
}  // namespace

std::optional<RunningApplication> runningPlayerForCommand(const TargetApp& target,
                                                          const Logger& log) {
    auto running = target.runningApplication();
    if (!running) {
        log.info(kNotRunning, target.displayName);
    }
    return running;
}

}  // namespace tavlo
