#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "permissions/AutomationStatus.h"

namespace tavlo {

// Automation consent per target application: asked without a prompt, cached
// per bundle identifier, with concurrent questions about one application
// merged into one. The state is process-wide (a slot of the context).
//
// - Non-prompting questions run one at a time on the ".automation-query"
//   queue; prompting requests run on a global queue and may overlap them.
// - Every completion runs asynchronously on the main queue, also when the
//   answer comes from the cache. Callers of one application that wait on the
//   same question are answered in the order in which they asked.
// - Cached answers never expire; invalidate() and invalidateAll() remove them,
//   later questions overwrite them. A question in flight stores its answer
//   even when the cache was cleared meanwhile.
// - cachedStatus, invalidate, invalidateAll and blockingStatus are safe from
//   any thread; blockingStatus belongs off the main thread.
class AutomationPermission {
  public:
    using Completion = std::function<void(AutomationStatus)>;
    using StatusMap = std::map<std::string, AutomationStatus>;

    static constexpr std::string_view settingsURLString =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation";

    AutomationPermission() = delete;

    // The cached answer; never asks the system.
    static std::optional<AutomationStatus> cachedStatus(const std::string& bundleID);
    // The answer from the cache, or by asking without a prompt; the completion
    // (optional) runs on the main queue. Without a completion it still asks
    // and caches.
    static void refreshStatus(const std::string& bundleID, Completion completion = {});
    // The answers for several applications; the completion runs once, on the
    // main queue, with one entry per distinct bundle identifier.
    static void refreshStatuses(const std::vector<std::string>& bundleIDs,
                                std::function<void(const StatusMap&)> completion);
    // Waits at most `timeout` for the answer; none when it did not arrive in
    // time (the question goes on and fills the cache later). The answer is
    // delivered through the main thread, so a caller there could only wait out
    // the limit: on the main thread it returns the cache at once and logs.
    static std::optional<AutomationStatus> blockingStatus(const std::string& bundleID,
                                                          Duration timeout = seconds(3.0));
    // Asks with the system's consent prompt when the user has not decided; the
    // cache is neither read nor joined, only written. The completion runs on
    // the main queue.
    static void request(const std::string& bundleID, Completion completion);
    static void invalidate(const std::string& bundleID);
    static void invalidateAll();
    // Opens the Automation page of the system settings.
    static void openSettings();
};

}  // namespace tavlo
