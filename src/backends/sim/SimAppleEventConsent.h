#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "platform/AppleEventConsent.h"

namespace tavlo {

class SimWorkspace;

// The simulated Mac's Automation consent, per target application.
//
// An application's answer is a status code: the user's decision (granted 0,
// denied -1743, undecided -1744) or any other code a test wants the system to
// give. While the application does not run in the workspace the answer is
// -600 unless set to hold regardless. Without a set answer a running
// application is undecided.
//
// A question can take time: it waits its delay on the runtime's clock before
// answering, so virtual time moves meanwhile. A prompt (askUserIfNeeded) for a
// running, undecided application takes the configured decision (granted
// unless set) and keeps it.
class SimAppleEventConsent final : public AppleEventConsent {
  public:
    static constexpr std::int32_t kGranted = 0;
    static constexpr std::int32_t kDenied = -1743;
    static constexpr std::int32_t kUndecided = -1744;
    static constexpr std::int32_t kNotRunning = -600;

    enum class WhenNotRunning { answerNotRunning, sameAnswer };

    explicit SimAppleEventConsent(std::shared_ptr<SimWorkspace> workspace);

    void setAnswer(const std::string& bundleID, std::int32_t code,
                   WhenNotRunning whenNotRunning = WhenNotRunning::answerNotRunning);
    // No target descriptor can be made for the identifier.
    void setNoDescriptor(const std::string& bundleID);
    // How long questions about the application take (default: the global delay).
    void setDelay(const std::string& bundleID, Duration delay);
    void setDelay(Duration delay);
    // What a prompt decides for the application while it is undecided.
    void setPromptDecision(const std::string& bundleID, std::int32_t code);

    // The decision an Apple Event to the application meets, at once and not
    // counted as a question: the set answer, none while undecided.
    std::optional<std::int32_t> decision(const std::string& bundleID) const;

    // Questions asked about the application so far (with or without prompt).
    int questions(const std::string& bundleID) const;
    // Prompts shown for it so far.
    int prompts(const std::string& bundleID) const;

    // AppleEventConsent
    std::optional<std::int32_t> determinePermission(const std::string& bundleID,
                                                    bool askUserIfNeeded) override;

  private:
    struct Application {
        std::optional<std::int32_t> code;
        WhenNotRunning whenNotRunning = WhenNotRunning::answerNotRunning;
        bool noDescriptor = false;
        std::optional<Duration> delay;
        std::optional<std::int32_t> promptDecision;
        int questions = 0;
        int prompts = 0;
    };

    std::shared_ptr<SimWorkspace> workspace_;
    mutable std::mutex mutex_;
    std::map<std::string, Application> applications_;
    Duration delay_{0};
};

}  // namespace tavlo
