#include "RelaunchingLoop.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "DesktopApplicationShell.h"
#include "base/Logger.h"

namespace tavlo {

namespace {
constexpr const char* kSelfExecutable = "/proc/self/exe";
constexpr const char* kRelaunching = "Starting Tavlo again";
}  // namespace

RelaunchingLoop::RelaunchingLoop(std::shared_ptr<ApplicationLoop> inner,
                                 std::shared_ptr<DesktopApplicationShell> shell,
                                 std::vector<std::string> arguments, Relaunch relaunch)
    : inner_(std::move(inner)),
      shell_(std::move(shell)),
      arguments_(std::move(arguments)),
      relaunch_(std::move(relaunch)) {}

int RelaunchingLoop::run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) {
    int status = inner_->run(std::move(delegate), argc, argv);
    if (shell_ && shell_->relaunchRequested() && relaunch_) {
        Logger("desktop").info(kRelaunching);
        std::fflush(nullptr);
        relaunch_(arguments_);
    }
    return status;
}

void RelaunchingLoop::execSelf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(kSelfExecutable, argv.data());
    Logger("desktop").error("Could not start Tavlo again: %{public}s", std::strerror(errno));
}

}  // namespace tavlo
