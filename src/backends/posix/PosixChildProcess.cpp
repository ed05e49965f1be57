#include "backends/posix/PosixChildProcess.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace tavlo {

namespace {

ProcessExit exitFromStatus(int status) {
    if (WIFSIGNALED(status)) {
        return ProcessExit{TerminationReason::uncaughtSignal, WTERMSIG(status)};
    }
    return ProcessExit{TerminationReason::exit, WIFEXITED(status) ? WEXITSTATUS(status) : status};
}

}  // namespace

PosixChildProcess::PosixChildProcess(pid_t pid, const LaunchRequest& request)
    : BufferedChildProcess(static_cast<std::int32_t>(pid), request), pid_(pid) {}

void PosixChildProcess::terminate() {
    sendSignal(SIGTERM);
}

void PosixChildProcess::kill() {
    dropHandlers();
    sendSignal(SIGKILL);
}

void PosixChildProcess::sendSignal(int signal) {
    std::lock_guard<std::mutex> guard(reapMutex_);
    if (!reaped_) {
        ::kill(pid_, signal);
    }
}

void PosixChildProcess::reap() {
    // Wait without reaping first: the number stays ours until reaped under the
    // lock, which sendSignal() also takes.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    int status = 0;
    pid_t reapedPid = -1;
    {
        std::lock_guard<std::mutex> guard(reapMutex_);
        do {
            reapedPid = waitpid(pid_, &status, 0);
        } while (reapedPid < 0 && errno == EINTR);
        reaped_ = true;
    }
    // Somebody else reaped it (the process ignores SIGCHLD): the status is lost.
    finish(reapedPid == pid_ ? exitFromStatus(status) : ProcessExit{TerminationReason::exit, -1});
}

}  // namespace tavlo
