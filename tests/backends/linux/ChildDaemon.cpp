#include "ChildDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace tavlo {

namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

ChildDaemon::ChildDaemon(std::vector<std::string> argv,
                         std::map<std::string, std::string> environment, Output output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    // An exec failure is reported through this pipe, so that a missing
    // program fails at once rather than at the first read.
    int execReport[2];
    if (pipe2(execReport, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // A test that crashes takes its daemons with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (output == Output::bothStreams) {
            dup2(pipeEnds[1], STDERR_FILENO);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execvp(args[0], args.data());
        int error = errno;
        (void)!write(execReport[1], &error, sizeof error);
        _exit(127);
    }
    close(pipeEnds[1]);
    close(execReport[1]);
    output_ = pipeEnds[0];
    int error = 0;
    if (pid_ > 0 && read(execReport[0], &error, sizeof error) == sizeof error) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(error);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    close(execReport[0]);
}

ChildDaemon::~ChildDaemon() {
    stop();
    if (output_ >= 0) {
        close(output_);
    }
}

std::string ChildDaemon::readLine(std::chrono::milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    while (true) {
        auto newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0 || output_ < 0) {
            return {};
        }
        pollfd fd{output_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[512];
        ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0) {
            return {};
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool ChildDaemon::waitForLine(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    while (SteadyClock::now() < deadline) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        std::string line = readLine(left);
        if (line.find(text) != std::string::npos) {
            return true;
        }
        if (line.empty() && SteadyClock::now() >= deadline) {
            return false;
        }
    }
    return false;
}

void ChildDaemon::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto deadline = SteadyClock::now() + grace;
    int status = 0;
    // waitpid has no deadline; WNOHANG with a blocking wait on the pipe's
    // end keeps this from spinning while the child winds down.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (SteadyClock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        pollfd fd{output_, POLLIN, 0};
        if (poll(&fd, 1, 10) > 0) {
            char chunk[512];
            if (read(output_, chunk, sizeof chunk) <= 0) {
                waitpid(pid_, &status, 0);
                break;
            }
        }
    }
    pid_ = -1;
}

}  // namespace tavlo
