#include "backends/sim/SimProcess.h"

#include <csignal>

#include "base/ConcurrentQueue.h"
#include "base/Context.h"

namespace tavlo {

SimProcess::SimProcess(std::int32_t pid, const LaunchRequest& request)
    : BufferedChildProcess(pid, request),
      executable_(request.executable),
      arguments_(request.arguments) {}

void SimProcess::write(StandardStream stream, std::string_view text) {
    if (terminationRequested()) {
        return;
    }
    deliver(stream, text);
}

void SimProcess::exit(int status) {
    if (terminationRequested() || !isRunning()) {
        return;
    }
    endStream(StandardStream::output);
    endStream(StandardStream::error);
    finish(ProcessExit{TerminationReason::exit, status});
}

bool SimProcess::sleep(Duration duration) {
    return !waitForEnd(now() + duration);
}

void SimProcess::waitUntilEnded() {
    waitForEnd(std::nullopt);
}

bool SimProcess::terminationRequested() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return terminationRequested_;
}

void SimProcess::terminate() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (terminationRequested_ || !isRunning()) {
            return;
        }
        terminationRequested_ = true;
    }
    // Ended elsewhere, as a signal would: the caller may hold locks that the
    // termination handler takes.
    globalQueue(QualityOfService::utility).async([self = shared_from_this()] {
        self->endBySignal(SIGTERM);
    });
}

void SimProcess::kill(int signal) {
    dropHandlers();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        terminationRequested_ = true;
    }
    endBySignal(signal);
}

void SimProcess::endBySignal(int signal) {
    endStream(StandardStream::output);
    endStream(StandardStream::error);
    finish(ProcessExit{TerminationReason::uncaughtSignal, signal});
}

}  // namespace tavlo
