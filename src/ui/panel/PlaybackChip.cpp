#include "ui/panel/PlaybackChip.h"

#include <algorithm>

#include "catalogue/BundleOwnership.h"
#include "web/WebSessionOwnership.h"

namespace tavlo::PlaybackChip {

bool isPlaying(const std::string& appBundleID, const std::optional<std::string>& sessionOwner,
               bool sessionIsPlaying, const std::set<std::string>& audibleBundleIDs) {
    if (sessionOwner) {
        return sessionIsPlaying && belongsTo(*sessionOwner, appBundleID);
    }
    return std::any_of(audibleBundleIDs.begin(), audibleBundleIDs.end(),
                       [&](const std::string& audible) { return belongsTo(audible, appBundleID); });
}

bool isPlaying(const WebTabMatch& tab, const std::optional<std::string>& sessionOwner,
               const std::optional<std::string>& sessionTitle, bool sessionIsPlaying,
               const std::vector<WebTabMatch>& siblings) {
    if (!sessionIsPlaying || !sessionOwner) {
        return false;
    }
    if (!belongsTo(*sessionOwner, tab.browserBundleID)) {
        return false;
    }
    return WebSessionOwnership::judge(sessionTitle, tab, siblings) != WebSessionOwnership::other;
}

}  // namespace tavlo::PlaybackChip
