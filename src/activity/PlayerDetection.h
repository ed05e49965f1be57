#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "catalogue/TargetApp.h"

namespace tavlo {

class MetadataIndex;

// Which native players of the catalogue are installed, most recently used
// first. Web players are not its concern.
//
// Lookups go to the workspace and the metadata index and may take noticeable
// time. detect() runs them on the process-wide serial queue
// ".player-detection" (utility), so two detections never overlap, and answers
// on the main thread. Nothing is cached: every call does the whole work.
// The metadata index (required) is passed to each call; the workspace is
// asked through TargetAppPresence.
class PlayerDetection {
  public:
    // The metadata attribute that holds an application's last-used date.
    static constexpr std::string_view kLastUsedDateAttribute = "kMDItemLastUsedDate";

    // One installed player as the ranking sees it: its position in the
    // catalogue (from 0) and its last-used date, if the index has one.
    struct RankedItem {
        TargetApp app;
        int index = 0;
        std::optional<WallTime> date;
    };

    PlayerDetection() = delete;

    // detectSync() on the detection queue; `completion` runs on the main queue.
    // The index must outlive the detection.
    static void detect(MetadataIndex& metadata,
                       std::function<void(std::vector<TargetApp>)> completion);
    // The installed native players in display order. Blocks while it asks.
    // A player without a location, or whose index item has no date under the
    // attribute (or something other than a date), counts as never used.
    static std::vector<TargetApp> detectSync(MetadataIndex& metadata);
    // Dated players by descending date, then undated ones; equal dates and
    // undated players in catalogue order.
    static std::vector<TargetApp> ranked(std::vector<RankedItem> items);
};

}  // namespace tavlo
