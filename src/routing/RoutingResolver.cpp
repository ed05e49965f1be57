#include "routing/RoutingResolver.h"

#include <vector>

#include "catalogue/BundleOwnership.h"
#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "web/WebSessionOwnership.h"
#include "web/WebTabDetection.h"

namespace tavlo {

std::optional<std::string> RoutingResolver::targetID(const std::string& owner,
                                                     const std::optional<std::string>& title,
                                                     const WebTabMatchMap& webTabs) {
    std::vector<WebTabMatch> candidates;
    for (const auto& [id, match] : webTabs) {
        if (belongsTo(owner, match.browserBundleID)) {
            candidates.push_back(match);
        }
    }
    if (!candidates.empty()) {
        // The browser owns the session: its tabs decide, native players never do.
        for (const WebTabMatch& candidate : candidates) {
            std::vector<WebTabMatch> siblings;
            for (const WebTabMatch& other : candidates) {
                if (other.url != candidate.url) {
                    siblings.push_back(other);
                }
            }
            if (WebSessionOwnership::judge(title, candidate, siblings) ==
                WebSessionOwnership::mine) {
                return candidate.targetID;
            }
        }
        return std::nullopt;
    }
    for (const TargetApp& app : TargetAppRegistry::all()) {
        if (belongsTo(owner, app.bundleID)) {
            return app.id;
        }
    }
    return std::nullopt;
}

std::optional<std::string> RoutingResolver::followedFromSession(
    const std::optional<std::string>& sessionOwner, const std::optional<std::string>& sessionTitle,
    const WebTabMatchMap& webTabs) {
    if (!sessionOwner) {
        return std::nullopt;
    }
    return targetID(*sessionOwner, sessionTitle, webTabs);
}

std::optional<std::string> RoutingResolver::resolve(
    const std::optional<std::string>& sessionOwner, const std::optional<std::string>& sessionTitle,
    bool /*sessionIsPlaying*/, const WebTabMatchMap& webTabs,
    const std::optional<std::string>& lastResolvedID, const std::optional<std::string>& defaultID,
    const Availability& isAvailable) {
    if (auto followed = followedFromSession(sessionOwner, sessionTitle, webTabs)) {
        return followed;
    }
    if (lastResolvedID && isAvailable && isAvailable(*lastResolvedID)) {
        return lastResolvedID;
    }
    return defaultID;
}

bool RoutingResolver::needsTabRefresh(const std::optional<std::string>& sessionOwner,
                                      const WebTabMatchMap& webTabs) {
    if (!sessionOwner || !WebTabDetection::isSupported(*sessionOwner)) {
        return false;
    }
    for (const auto& [id, match] : webTabs) {
        if (belongsTo(*sessionOwner, match.browserBundleID)) {
            return false;
        }
    }
    return true;
}

bool RoutingResolver::isAvailable(const std::string& id) {
    auto target = TargetAppRegistry::app(id);
    return target && TargetAppPresence::runningApplication(*target).has_value();
}

}  // namespace tavlo
