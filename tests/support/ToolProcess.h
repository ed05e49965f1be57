#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tavlo {

// A program a test starts itself (a server, a daemon), with its standard
// output on a pipe the test reads line by line, and ended by its process id
// when the object goes. A program that is not installed fails to start: the
// test fails, it does not skip.
class ToolProcess {
  public:
    // Starts `argv` (looked up on PATH) in `folder` (empty: the test's own).
    explicit ToolProcess(const std::vector<std::string>& argv, const std::string& folder = {}) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
        std::vector<char*> args;
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
            pid_ = pid;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
    }
    ~ToolProcess() {
        stop();
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of its output that starts with `prefix`, or none when the
    // output ends or `limit` passes first.
    std::optional<std::string> lineStartingWith(const std::string& prefix,
                                                std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto end = pending_.find('\n'); end != std::string::npos;
                 end = pending_.find('\n')) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (line.starts_with(prefix)) {
                    return line;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || output_ < 0) {
                return std::nullopt;
            }
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) {
                return std::nullopt;
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Ends the program (SIGKILL: a test's server has nothing to save) and
    // collects it.
    void stop() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // Runs `argv` to its end; its exit status, or -1 when it could not run.
    static int run(const std::vector<std::string>& argv, const std::string& folder = {}) {
        ToolProcess child(argv, folder);
        if (!child.started()) {
            return -1;
        }
        int status = 0;
        ::waitpid(child.pid_, &status, 0);
        child.pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = 0;
    int output_ = -1;
    std::string pending_;
};

}  // namespace tavlo
