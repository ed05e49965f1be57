#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavlo {

// A real program a test (or a benchmark) starts itself (a server, a daemon, a tool run to its
// end), its standard output on a pipe (and its standard error too when asked; otherwise that stays
// the test's), reading nothing (its standard input is /dev/null). Waits have deadlines and never
// sleep: they poll the pipe or the process's pidfd. The destructor ends the program by its process
// id (SIGTERM, then SIGKILL when it does not end within a second) and reaps it. A program that
// cannot be started exits 127, so a missing tool fails the test.
class ChildProgram {
  public:
    using Milliseconds = std::chrono::milliseconds;
    enum class StandardError { own, merged };

    // `environment` entries ("NAME=value") are added to the test's own; it
    // runs in `folder` (empty: the test's own).
    explicit ChildProgram(std::vector<std::string> arguments,
                          std::vector<std::string> environment = {},
                          StandardError standardError = StandardError::own,
                          const std::string& folder = {}) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for " + arguments.front());
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // Built before the fork: the child only calls what is safe after one.
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        for (char** entry = environ; *entry != nullptr; ++entry) {
            envp.push_back(*entry);
        }
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                ::_exit(127);
            }
            int nothing = ::open("/dev/null", O_RDONLY);
            ::dup2(nothing, STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            if (standardError == StandardError::merged) {
                ::dup2(out[1], STDERR_FILENO);
            }
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        name_ = arguments.front();
    }
    ~ChildProgram() {
        if (!status_ && pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (!waitForExit(Milliseconds(1000))) {
                ::kill(pid_, SIGKILL);
                waitForExit(Milliseconds(5000));
            }
        }
        if (out_ >= 0) {
            ::close(out_);
        }
        if (pidfd_ >= 0) {
            ::close(pidfd_);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Whether it was forked; a program that cannot be run still ends with 127.
    bool started() const { return pid_ > 0; }

    // The next line of its output, without the line feed; none when the
    // program closed its output or the limit passed first.
    std::optional<std::string> readLine(Milliseconds limit = Milliseconds(5000)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (auto end = buffered_.find('\n'); end != std::string::npos) {
                std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<Milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
            pollfd fd{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[512];
            ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffered_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reads lines until one holds `text`; false when the output ended or the
    // limit passed first.
    bool awaitLine(const std::string& text, Milliseconds limit = Milliseconds(10000)) {
        return lineHolding(text, limit).has_value();
    }
    // The same, with the line that holds it.
    std::optional<std::string> lineHolding(const std::string& text,
                                           Milliseconds limit = Milliseconds(10000)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            auto left = std::chrono::duration_cast<Milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
            std::optional<std::string> line = readLine(std::max(left, Milliseconds(0)));
            if (!line) {
                return std::nullopt;
            }
            seen_ += *line + "\n";
            if (line->find(text) != std::string::npos) {
                return line;
            }
        }
    }
    // The lines awaitLine() read so far.
    const std::string& seen() const { return seen_; }

    // Everything it writes until it closes its output (or the limit passes).
    std::string readAll(Milliseconds limit = Milliseconds(5000)) {
        std::string all;
        while (std::optional<std::string> line = readLine(limit)) {
            all += *line + "\n";
        }
        return all + std::exchange(buffered_, {});
    }

    // Its exit status (128 + signal when a signal ended it); none when it is
    // still running at the limit.
    std::optional<int> waitForExit(Milliseconds limit = Milliseconds(5000)) {
        if (status_) {
            return status_;
        }
        pollfd fd{pidfd_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(limit.count())) <= 0) {
            return std::nullopt;
        }
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return status_;
    }

    // Runs a program (in `folder`, empty: the test's own) to its end and
    // returns its exit status; -1 when it did not end within the limit.
    static int run(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                   Milliseconds limit = Milliseconds(10000), const std::string& folder = {}) {
        ChildProgram program(std::move(arguments), std::move(environment), StandardError::own,
                             folder);
        return program.waitForExit(limit).value_or(-1);
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int pidfd_ = -1;
    std::string name_;
    std::string buffered_;
    std::string seen_;
    std::optional<int> status_;
};

}  // namespace tavlo
