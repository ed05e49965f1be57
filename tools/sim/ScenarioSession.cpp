#include "ScenarioSession.h"

#include "ScenarioError.h"
#include "ScenarioNumbers.h"
#include "TranscriptSink.h"
#include "backends/sim/SimulatedMac.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"

namespace tavlo::sim {

ScenarioSession::ScenarioSession(std::ostream& out, Runtime::Mode mode)
    : out_(out), context_(std::make_unique<ScopedContext>(mode)) {
    mac_ = std::make_shared<SimulatedMac>();
    mac_->installInto(platform());
    start_ = runtime().now();
    sink_ = std::make_shared<TranscriptSink>(
        out_, runtime().clock().wallNow(),
        std::vector<std::string>{MediaKeyTap::threadName(), "main"});
    context().log().add(sink_);
    context().log().setMinimumLevel(LogLevel::info);
}

ScenarioSession::~ScenarioSession() {
    stopApplication();
    sink_->flush();
    context().log().removeAll();
    mac_.reset();
    context_.reset();
}

MemoryLogSink& ScenarioSession::logs() {
    return context().log().memory();
}

void ScenarioSession::startApplication() {
    if (started_) {
        return;
    }
    started_ = true;
    launchApplication(*this);
    settle();
}

void ScenarioSession::onStop(std::function<void()> stop) {
    stops_.push_back(std::move(stop));
}

void ScenarioSession::stopApplication() {
    while (!stops_.empty()) {
        auto stop = std::move(stops_.back());
        stops_.pop_back();
        stop();
    }
    settle();
}

void ScenarioSession::settle() {
    runtime().runUntilIdle();
    sink_->flush();
}

void ScenarioSession::checkRoomFor(double seconds) const {
    if (elapsed() + seconds > number::kLongestRun) {
        throw ScenarioError("the run would pass " +
                            std::to_string(static_cast<std::int64_t>(number::kLongestRun)) +
                            " s of simulated time");
    }
}

void ScenarioSession::advance(double seconds) {
    checkRoomFor(seconds);
    runtime().advance(tavlo::seconds(seconds));
    sink_->flush();
}

double ScenarioSession::elapsed() const {
    return toSeconds((**context_).runtime().now() - start_);
}

void ScenarioSession::print(const std::string& line) {
    sink_->print(elapsed(), line);
}

}  // namespace tavlo::sim
