#include "backends/posix/PosixProcessLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

#include "backends/posix/PosixChildProcess.h"

extern char** environ;

namespace tavlo {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Serialises descriptor creation with spawning: a pipe is close-on-exec only
// after a second call, and no child of ours may be spawned in between.
std::mutex& spawnMutex() {
    static std::mutex mutex;
    return mutex;
}

void closeDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Moves `fd` to a close-on-exec descriptor above the standard three, so a
// process started without them cannot hand a pipe end to a child as its
// standard output. Returns the new descriptor, or -1 with errno set.
int closeOnExecAboveStandard(int fd) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

// A pipe whose two ends are close-on-exec; false with errno set on failure.
bool makePipe(std::array<int, 2>& ends) {
    int raw[2];
    if (pipe(raw) != 0) {
        return false;
    }
    ends[0] = closeOnExecAboveStandard(raw[0]);
    int saved = errno;
    ends[1] = closeOnExecAboveStandard(raw[1]);
    if (ends[0] < 0 || ends[1] < 0) {
        saved = ends[0] < 0 ? saved : errno;
        closeDescriptor(ends[0]);
        closeDescriptor(ends[1]);
        errno = saved;
        return false;
    }
    return true;
}

// Reads both pipes until each has ended, or until `shutdownFd` is readable.
void drain(PosixChildProcess& child, int outFd, int errFd, int shutdownFd) {
    std::array<int, 2> fds{outFd, errFd};
    const std::array<StandardStream, 2> streams{StandardStream::output, StandardStream::error};
    std::string buffer(kReadChunk, '\0');
    while (fds[0] >= 0 || fds[1] >= 0) {
        std::array<pollfd, 3> polled{};
        polled[0] = pollfd{shutdownFd, POLLIN, 0};
        polled[1] = pollfd{fds[0], POLLIN, 0};  // a negative descriptor is skipped
        polled[2] = pollfd{fds[1], POLLIN, 0};
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (polled[0].revents != 0) {
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i] < 0 || polled[i + 1].revents == 0) {
                continue;
            }
            ssize_t n = ::read(fds[i], buffer.data(), buffer.size());
            if (n > 0) {
                child.deliver(streams[i],
                              std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                closeDescriptor(fds[i]);
                child.endStream(streams[i]);
            }
        }
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i] >= 0) {
            closeDescriptor(fds[i]);
            child.endStream(streams[i]);
        }
    }
}

// The spawn settings that do not depend on the request: the child starts with
// no signal blocked and every signal at its default action, whatever the
// launching thread had (an ignored SIGTERM would make terminate() useless).
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

PosixProcessLauncher::PosixProcessLauncher() {
    std::array<int, 2> ends{-1, -1};
    std::lock_guard<std::mutex> guard(spawnMutex());
    if (!makePipe(ends)) {
        throw std::system_error(errno, std::generic_category(), "process launcher shutdown pipe");
    }
    shutdownRead_ = ends[0];
    shutdownWrite_ = ends[1];
}

PosixProcessLauncher::~PosixProcessLauncher() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) {
        if (auto child = worker.child.lock()) {
            child->kill();
        }
    }
    // Never read: once written, the pipe stays readable for every reader.
    char stop = 0;
    while (::write(shutdownWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    for (auto& worker : workers) {
        worker.thread.join();
    }
    closeDescriptor(shutdownRead_);
    closeDescriptor(shutdownWrite_);
}

std::shared_ptr<ChildProcess> PosixProcessLauncher::launch(const LaunchRequest& request,
                                                           std::string& error) {
    static const SpawnAttributes attributes;
    std::array<int, 2> outPipe{-1, -1};
    std::array<int, 2> errPipe{-1, -1};
    FileActions actions;
    pid_t pid = -1;
    int result = 0;
    {
        std::lock_guard<std::mutex> guard(spawnMutex());
        if ((request.standardOutput == OutputMode::pipe && !makePipe(outPipe)) ||
            (request.standardError == OutputMode::pipe && !makePipe(errPipe))) {
            result = errno;
        } else {
            // dup2 clears close-on-exec on the child's copy; the pipe ends
            // themselves close at exec.
            auto route = [&](OutputMode mode, const std::array<int, 2>& ends, int target) {
                if (mode == OutputMode::pipe) {
                    posix_spawn_file_actions_adddup2(actions.get(), ends[1], target);
                } else {
                    posix_spawn_file_actions_addopen(actions.get(), target, "/dev/null", O_WRONLY,
                                                     0);
                }
            };
            route(request.standardOutput, outPipe, STDOUT_FILENO);
            route(request.standardError, errPipe, STDERR_FILENO);
            std::vector<char*> argv;
            argv.reserve(request.arguments.size() + 2);
            argv.push_back(const_cast<char*>(request.executable.c_str()));
            for (const auto& argument : request.arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            result = posix_spawn(&pid, request.executable.c_str(), actions.get(), attributes.get(),
                                 argv.data(), environ);
        }
        closeDescriptor(outPipe[1]);
        closeDescriptor(errPipe[1]);
    }
    if (result != 0) {
        closeDescriptor(outPipe[0]);
        closeDescriptor(errPipe[0]);
        error = launchFailureDescription(request.executable, result);
        return nullptr;
    }

    auto child = std::make_shared<PosixChildProcess>(pid, request);
    std::lock_guard<std::mutex> guard(mutex_);
    joinFinishedLocked();
    bool reaping = false;
    try {
        startWorker(child, [](PosixChildProcess& c) { c.reap(); });
        reaping = true;
        if (outPipe[0] >= 0 || errPipe[0] >= 0) {
            int outFd = outPipe[0];
            int errFd = errPipe[0];
            int shutdownFd = shutdownRead_;
            startWorker(child, [outFd, errFd, shutdownFd](PosixChildProcess& c) {
                drain(c, outFd, errFd, shutdownFd);
            });
        }
    } catch (const std::system_error& failure) {
        // Without its threads nobody would read or reap the child.
        child->kill();
        if (!reaping) {
            child->reap();
        }
        closeDescriptor(outPipe[0]);
        closeDescriptor(errPipe[0]);
        error = launchFailureDescription(request.executable, failure.code().value());
        return nullptr;
    }
    return child;
}

void PosixProcessLauncher::startWorker(std::shared_ptr<PosixChildProcess> child,
                                       std::function<void(PosixChildProcess&)> body) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([child, finished, body = std::move(body)] {
        body(*child);
        finished->store(true);
    });
    workers_.push_back(Worker{child, std::move(thread), std::move(finished)});
}

void PosixProcessLauncher::joinFinishedLocked() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load()) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

}  // namespace tavlo
