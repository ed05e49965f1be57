#include "platform/CollectedRun.h"

#include <memory>
#include <mutex>
#include <string_view>

#include "base/Context.h"
#include "base/Semaphore.h"

namespace tavlo {

namespace {

// One piped stream of the run: its bytes so far and the signal of its end.
struct Collector {
    std::mutex mutex;
    std::string bytes;
    Semaphore closed{0};

    OutputHandler handler(const std::shared_ptr<Collector>& self) {
        return [self](std::string_view chunk) {
            if (chunk.empty()) {
                self->closed.signal();
                return;
            }
            std::lock_guard<std::mutex> guard(self->mutex);
            self->bytes.append(chunk);
        };
    }
    std::string take() {
        std::lock_guard<std::mutex> guard(mutex);
        return std::move(bytes);
    }
};

}  // namespace

CollectedRun CollectedRun::run(ProcessLauncher& launcher, LaunchRequest request, Duration limit) {
    auto output = std::make_shared<Collector>();
    auto errorOutput = std::make_shared<Collector>();
    auto ended = std::make_shared<Semaphore>(0);
    const bool outputPiped = request.standardOutput == OutputMode::pipe;
    const bool errorPiped = request.standardError == OutputMode::pipe;
    request.onOutput = outputPiped ? output->handler(output) : nullptr;
    request.onErrorOutput = errorPiped ? errorOutput->handler(errorOutput) : nullptr;
    request.onTermination = [ended](const ProcessExit&) { ended->signal(); };

    CollectedRun result;
    const TimePoint deadline = now() + limit;
    auto child = launcher.launch(request, result.launchError);
    if (!child) {
        result.outcome = Outcome::launchFailed;
        return result;
    }
    bool over = ended->waitUntil(deadline) &&
                (!outputPiped || output->closed.waitUntil(deadline)) &&
                (!errorPiped || errorOutput->closed.waitUntil(deadline));
    if (!over) {
        child->terminate();
        // Whatever holds the pipes open may write on: drop it as it comes.
        for (StandardStream stream : {StandardStream::output, StandardStream::error}) {
            child->setOutputHandler(stream, [](std::string_view) {});
        }
        result.outcome = Outcome::timedOut;
        return result;
    }
    result.outcome = Outcome::ended;
    result.exit = child->exitStatus().value_or(ProcessExit{});
    result.output = output->take();
    result.errorOutput = errorOutput->take();
    return result;
}

}  // namespace tavlo
