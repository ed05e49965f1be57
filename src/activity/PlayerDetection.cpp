#include "activity/PlayerDetection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Context.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "platform/MetadataIndex.h"

namespace tavlo {

namespace {

struct DetectionQueue {
    SerialQueue queue{queueLabel(".player-detection"), QualityOfService::utility};
};

std::optional<WallTime> lastUsedDate(MetadataIndex& metadata, const TargetApp& app) {
    std::optional<std::string> location = TargetAppPresence::applicationURL(app);
    if (!location) {
        return std::nullopt;
    }
    std::optional<MetadataValue> value =
        metadata.valueForAttribute(*location, std::string(PlayerDetection::kLastUsedDateAttribute));
    if (!value) {
        return std::nullopt;
    }
    if (const WallTime* date = std::get_if<WallTime>(&*value)) {
        return *date;
    }
    return std::nullopt;
}

}  // namespace

void PlayerDetection::detect(MetadataIndex& metadata,
                             std::function<void(std::vector<TargetApp>)> completion) {
    Context::current().get<DetectionQueue>().queue.async(
        [&metadata, completion = std::move(completion)]() mutable {
            std::vector<TargetApp> players = detectSync(metadata);
            MainQueue::shared().async(
                [completion = std::move(completion), players = std::move(players)]() mutable {
                    if (completion) {
                        completion(std::move(players));
                    }
                });
        });
}

std::vector<TargetApp> PlayerDetection::detectSync(MetadataIndex& metadata) {
    std::vector<RankedItem> items;
    const std::vector<TargetApp>& catalogue = TargetAppRegistry::all();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (TargetAppPresence::isInstalled(catalogue[i])) {
            items.push_back({catalogue[i], static_cast<int>(i), std::nullopt});
        }
    }
    for (RankedItem& item : items) {
        item.date = lastUsedDate(metadata, item.app);
    }
    return ranked(std::move(items));
}

std::vector<TargetApp> PlayerDetection::ranked(std::vector<RankedItem> items) {
    std::stable_sort(items.begin(), items.end(), [](const RankedItem& a, const RankedItem& b) {
        if (a.date.has_value() != b.date.has_value()) {
            return a.date.has_value();
        }
        if (a.date && *a.date != *b.date) {
            return *a.date > *b.date;
        }
        return a.index < b.index;
    });
    std::vector<TargetApp> apps;
    apps.reserve(items.size());
    for (RankedItem& item : items) {
        apps.push_back(std::move(item.app));
    }
    return apps;
}

}  // namespace tavlo
