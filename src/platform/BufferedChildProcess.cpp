#include "platform/BufferedChildProcess.h"

#include <algorithm>
#include <utility>

#include "base/Context.h"
#include "base/Semaphore.h"
#include "base/ThreadCheck.h"

namespace tavlo {

BufferedChildProcess::BufferedChildProcess(std::int32_t pid, const LaunchRequest& request)
    : pid_(pid) {
    Stream& out = stream(StandardStream::output);
    Stream& err = stream(StandardStream::error);
    out.ended = request.standardOutput == OutputMode::nullDevice;
    err.ended = request.standardError == OutputMode::nullDevice;
    if (!out.ended) {
        out.handler = request.onOutput;
    }
    if (!err.ended) {
        err.handler = request.onErrorOutput;
    }
    onTermination_ = request.onTermination;
}

BufferedChildProcess::~BufferedChildProcess() = default;

void BufferedChildProcess::setOutputHandler(StandardStream which, OutputHandler handler) {
    OutputHandler replaced;
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    replaced = std::exchange(stream(which).handler, std::move(handler));
}

void BufferedChildProcess::setTerminationHandler(TerminationHandler handler) {
    TerminationHandler replaced;
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    bool ended = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ended = exit_.has_value();
    }
    // A handler given after the end would never be called; drop it at once.
    replaced = std::exchange(onTermination_, ended ? nullptr : std::move(handler));
}

std::string BufferedChildProcess::readToEnd(StandardStream which) {
    TAVLO_CHECK_OFF_MAIN_THREAD("BufferedChildProcess::readToEnd");
    waitUntil([&] { return stream(which).ended; }, std::nullopt);
    std::lock_guard<std::mutex> guard(mutex_);
    return std::exchange(stream(which).kept, std::string());
}

std::optional<std::string> BufferedChildProcess::readToEnd(StandardStream which, Duration limit) {
    TAVLO_CHECK_OFF_MAIN_THREAD("BufferedChildProcess::readToEnd");
    if (!waitUntil([&] { return stream(which).ended; }, now() + limit)) {
        return std::nullopt;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    return std::exchange(stream(which).kept, std::string());
}

bool BufferedChildProcess::isRunning() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return !exit_.has_value();
}

std::optional<ProcessExit> BufferedChildProcess::waitUntilExit(std::optional<Duration> limit) {
    TAVLO_CHECK_OFF_MAIN_THREAD("BufferedChildProcess::waitUntilExit");
    std::optional<TimePoint> deadline;
    if (limit) {
        deadline = now() + *limit;
    }
    waitForEnd(deadline);
    return exitStatus();
}

std::optional<ProcessExit> BufferedChildProcess::exitStatus() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return exit_;
}

void BufferedChildProcess::deliver(StandardStream which, std::string_view chunk) {
    if (chunk.empty()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    Stream& s = stream(which);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (s.ended) {
            return;
        }
        if (!s.handler) {
            s.kept.append(chunk);
            return;
        }
    }
    // A copy, so that the handler may replace itself while it runs.
    OutputHandler handler = s.handler;
    handler(chunk);
}

void BufferedChildProcess::endStream(StandardStream which) {
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    Stream& s = stream(which);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (s.ended) {
            return;
        }
        s.ended = true;
        wakeWaitersLocked();
    }
    if (s.handler) {
        OutputHandler handler = s.handler;
        handler(std::string_view());
    }
}

bool BufferedChildProcess::finish(const ProcessExit& exit) {
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (exit_) {
            return false;
        }
        exit_ = exit;
        wakeWaitersLocked();
    }
    TerminationHandler handler = std::exchange(onTermination_, nullptr);
    if (handler) {
        handler(exit);
    }
    return true;
}

void BufferedChildProcess::dropHandlers() {
    OutputHandler out;
    OutputHandler err;
    TerminationHandler done;
    std::lock_guard<std::recursive_mutex> calls(callMutex_);
    out = std::exchange(stream(StandardStream::output).handler, nullptr);
    err = std::exchange(stream(StandardStream::error).handler, nullptr);
    done = std::exchange(onTermination_, nullptr);
}

bool BufferedChildProcess::waitForEnd(std::optional<TimePoint> deadline) {
    return waitUntil([&] { return exit_.has_value(); }, deadline);
}

template <class Ready>
bool BufferedChildProcess::waitUntil(Ready ready, std::optional<TimePoint> deadline) {
    auto signal = std::make_shared<Semaphore>(0);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (ready()) {
            return true;
        }
        waiters_.push_back(signal);
    }
    for (;;) {
        bool woken = true;
        if (deadline) {
            woken = signal->waitUntil(*deadline);
        } else {
            signal->wait();
        }
        std::lock_guard<std::mutex> guard(mutex_);
        bool done = ready();
        if (done || !woken) {
            waiters_.erase(std::find(waiters_.begin(), waiters_.end(), signal));
            return done;
        }
    }
}

void BufferedChildProcess::wakeWaitersLocked() {
    for (const auto& waiter : waiters_) {
        waiter->signal();
    }
}

}  // namespace tavlo
