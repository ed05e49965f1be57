#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "ExpectWindow.h"
#include "base/Context.h"
#include "base/Json.h"

namespace tavlo {
class MemoryLogSink;
class SimulatedMac;
}  // namespace tavlo

namespace tavlo::sim {

class TranscriptSink;
class ScenarioSession;

// Starts the application under test in a session (ApplicationLauncher.cpp).
void launchApplication(ScenarioSession& session);

// One run of a scenario: a fresh context on virtual time with the simulated Mac
// installed, the application under test, and the transcript printed to `out`
// as it happens. Lives on the main thread.
class ScenarioSession {
  public:
    // On virtual time unless `mode` says otherwise (the desktop program runs
    // a scenario's world on the system clock).
    explicit ScenarioSession(std::ostream& out, Runtime::Mode mode = Runtime::Mode::virtualTime);
    ~ScenarioSession();
    ScenarioSession(const ScenarioSession&) = delete;
    ScenarioSession& operator=(const ScenarioSession&) = delete;

    Context& context() { return **context_; }
    Runtime& runtime() { return context().runtime(); }
    SimulatedMac& mac() { return *mac_; }
    MemoryLogSink& logs();

    // Starts the application against the world set up so far. Once only.
    void startApplication();
    bool applicationStarted() const { return started_; }
    // Stops what the application started (taps, queues) before teardown.
    void stopApplication();

    // Runs until nothing is runnable, without moving the clock, and prints the
    // transcript's lines so far.
    void settle();
    // Lets `seconds` of virtual time pass (a checked number, see
    // ScenarioNumbers.h). Throws a ScenarioError instead when the run would pass
    // number::kLongestRun seconds in all.
    void advance(double seconds);
    // Throws the ScenarioError of advance() when `seconds` more would pass the
    // limit: a step that lets time pass in several parts checks its whole span
    // before it begins.
    void checkRoomFor(double seconds) const;
    // Seconds of virtual time since the session began.
    double elapsed() const;
    // A line of the transcript that is not a log line (step headings, notes).
    void print(const std::string& line);

    // Where expectations look by default: what the last non-expect step logged.
    ExpectWindow& expectWindow() { return state<ExpectWindow>(); }

    // Per-area state of the scenario words, made on first use (see Context::get).
    template <class T>
    T& state() {
        return context().get<T>();
    }

    // Shutdown work registered by what the application started, run newest first.
    void onStop(std::function<void()> stop);

  private:
    std::ostream& out_;
    std::unique_ptr<ScopedContext> context_;
    std::shared_ptr<SimulatedMac> mac_;
    std::shared_ptr<TranscriptSink> sink_;
    TimePoint start_;
    bool started_ = false;
    std::vector<std::function<void()>> stops_;
};

}  // namespace tavlo::sim
