#include "ChildProcess.h"

#include <fcntl.h>
#include <mach-o/dyld.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "MainThreadWait.h"

extern char** environ;

namespace tavlo::macos_suite {

std::optional<ChildProcess> ChildProcess::start(const std::string& path,
                                                const std::vector<std::string>& arguments,
                                                const std::string& outputFile) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return std::nullopt;
    }
    return ChildProcess(pid);
}

std::string ChildProcess::ownExecutable() {
    char path[PATH_MAX] = {};
    uint32_t size = sizeof path;
    return _NSGetExecutablePath(path, &size) == 0 ? std::string(path) : std::string();
}

bool ChildProcess::poll() {
    if (status_) {
        return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_.has_value();
}

bool ChildProcess::waitForExit(double seconds) {
    return runMainUntil([this] { return poll(); }, seconds);
}

void ChildProcess::end() {
    if (poll()) {
        return;
    }
    kill(pid_, SIGTERM);
    if (!waitForExit(5)) {
        kill(pid_, SIGKILL);
        waitForExit(5);
    }
}

}  // namespace tavlo::macos_suite
