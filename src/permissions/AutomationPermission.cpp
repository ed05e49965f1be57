#include "permissions/AutomationPermission.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "platform/AppleEventConsent.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

namespace {

// The consent question's status codes.
constexpr std::int32_t kNoErr = 0;
constexpr std::int32_t kErrAEEventNotPermitted = -1743;
constexpr std::int32_t kErrAEEventWouldRequireUserConsent = -1744;
constexpr std::int32_t kProcNotFound = -600;

constexpr std::string_view kUnexpectedStatus = "unexpected AE permission status %d for %{public}s";
constexpr std::string_view kRequestAnswered = "automation request for %{public}s \u2192 %{public}s";
constexpr std::string_view kBlockingOnMainThread =
    "blockingStatus for %{public}s called on the main thread; answering from the cache";

const Logger& log() {
    static const Logger logger("automation");
    return logger;
}

// The process-wide state. The queue is declared last so that it is destroyed
// first and its remaining questions still find the maps.
struct AutomationState {
    std::mutex lock;
    std::map<std::string, AutomationStatus> cache;
    std::map<std::string, std::vector<AutomationPermission::Completion>> pending;
    SerialQueue queryQueue{queueLabel(".automation-query"), QualityOfService::userInitiated};
};

AutomationState& state() {
    return Context::current().get<AutomationState>();
}

// For work that may still run while the context tears down (a global queue
// outlives the slots).
std::shared_ptr<AutomationState> sharedState() {
    Context& context = Context::current();
    context.get<AutomationState>();
    return context.find<AutomationState>();
}

// Asks the system; blocks until it answers (with a prompt, until the user decides).
AutomationStatus query(AppleEventConsent& consent, const std::string& bundleID,
                       bool askUserIfNeeded) {
    std::optional<std::int32_t> code = consent.determinePermission(bundleID, askUserIfNeeded);
    if (!code) {
        return AutomationStatus::notDetermined;
    }
    switch (*code) {
        case kNoErr:
            return AutomationStatus::granted;
        case kErrAEEventNotPermitted:
            return AutomationStatus::denied;
        case kErrAEEventWouldRequireUserConsent:
            return AutomationStatus::notDetermined;
        case kProcNotFound:
            return AutomationStatus::notRunning;
        default:
            log().info(kUnexpectedStatus, *code, bundleID);
            return AutomationStatus::notDetermined;
    }
}

void deliverOnMain(AutomationPermission::Completion completion, AutomationStatus status) {
    MainQueue::shared().async([completion = std::move(completion), status] { completion(status); });
}

}  // namespace

std::optional<AutomationStatus> AutomationPermission::cachedStatus(const std::string& bundleID) {
    AutomationState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.cache.find(bundleID);
    if (it == s.cache.end()) {
        return std::nullopt;
    }
    return it->second;
}

void AutomationPermission::refreshStatus(const std::string& bundleID, Completion completion) {
    AutomationState& s = state();
    {
        std::unique_lock<std::mutex> guard(s.lock);
        if (auto it = s.cache.find(bundleID); it != s.cache.end()) {
            AutomationStatus cached = it->second;
            guard.unlock();
            if (completion) {
                deliverOnMain(std::move(completion), cached);
            }
            return;
        }
        if (auto it = s.pending.find(bundleID); it != s.pending.end()) {
            if (completion) {
                it->second.push_back(std::move(completion));
            }
            return;
        }
        auto& waiting = s.pending[bundleID];
        if (completion) {
            waiting.push_back(std::move(completion));
        }
    }
    // The queue is destroyed before the rest of the state, so `s` outlives it.
    s.queryQueue.async([&s, consent = platform().appleEventConsent, bundleID] {
        std::optional<AutomationStatus> known;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            if (auto it = s.cache.find(bundleID); it != s.cache.end()) {
                known = it->second;
            }
        }
        AutomationStatus answer = known ? *known : query(*consent, bundleID, false);
        std::vector<Completion> waiting;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            s.cache[bundleID] = answer;
            if (auto it = s.pending.find(bundleID); it != s.pending.end()) {
                waiting = std::move(it->second);
                s.pending.erase(it);
            }
        }
        if (!waiting.empty()) {
            MainQueue::shared().async([waiting = std::move(waiting), answer] {
                for (const auto& callback : waiting) {
                    callback(answer);
                }
            });
        }
    });
}

void AutomationPermission::refreshStatuses(const std::vector<std::string>& bundleIDs,
                                           std::function<void(const StatusMap&)> completion) {
    if (bundleIDs.empty()) {
        MainQueue::shared().async([completion = std::move(completion)] { completion({}); });
        return;
    }
    // The group: every answer arrives on the main queue; the last one hands
    // the map on, again asynchronously.
    struct Group {
        std::mutex lock;
        StatusMap results;
        std::size_t outstanding = 0;
        std::function<void(const StatusMap&)> completion;
    };
    auto group = std::make_shared<Group>();
    group->outstanding = bundleIDs.size();
    group->completion = std::move(completion);
    for (const auto& bundleID : bundleIDs) {
        refreshStatus(bundleID, [group, bundleID](AutomationStatus status) {
            bool last = false;
            {
                std::lock_guard<std::mutex> guard(group->lock);
                group->results[bundleID] = status;
                last = --group->outstanding == 0;
            }
            if (last) {
                MainQueue::shared().async([group] { group->completion(group->results); });
            }
        });
    }
}

std::optional<AutomationStatus> AutomationPermission::blockingStatus(const std::string& bundleID,
                                                                     Duration timeout) {
    if (auto cached = cachedStatus(bundleID)) {
        return cached;
    }
    if (MainQueue::isCurrent()) {
        log().error(kBlockingOnMainThread, bundleID);
        refreshStatus(bundleID);
        return cachedStatus(bundleID);
    }
    // Shared: the answer may come after this wait has given up.
    auto arrived = std::make_shared<Semaphore>(0);
    refreshStatus(bundleID, [arrived](AutomationStatus) { arrived->signal(); });
    arrived->waitFor(timeout);
    return cachedStatus(bundleID);
}

void AutomationPermission::request(const std::string& bundleID, Completion completion) {
    globalQueue(QualityOfService::userInitiated)
        .async([s = sharedState(), consent = platform().appleEventConsent, bundleID,
                completion = std::move(completion)]() mutable {
            AutomationStatus answer = query(*consent, bundleID, true);
            {
                std::lock_guard<std::mutex> guard(s->lock);
                s->cache[bundleID] = answer;
            }
            log().info(kRequestAnswered, bundleID, toString(answer));
            if (completion) {
                deliverOnMain(std::move(completion), answer);
            }
        });
}

void AutomationPermission::invalidate(const std::string& bundleID) {
    AutomationState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.cache.erase(bundleID);
}

void AutomationPermission::invalidateAll() {
    AutomationState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.cache.clear();
}

void AutomationPermission::openSettings() {
    platform().workspace->openURL(std::string(settingsURLString));
}

}  // namespace tavlo
