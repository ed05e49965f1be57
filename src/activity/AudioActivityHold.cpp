#include "activity/AudioActivityHold.h"

namespace tavlo {

std::set<std::string> AudioActivityHold::update(const std::set<std::string>& observed,
                                                TimePoint now) {
    for (const std::string& id : observed) {
        lastSeen[id] = now;
    }
    const TimePoint cutoff = now - seconds(linger);
    std::erase_if(lastSeen, [cutoff](const auto& entry) { return entry.second < cutoff; });
    std::set<std::string> active;
    for (const auto& entry : lastSeen) {
        active.insert(active.end(), entry.first);
    }
    return active;
}

}  // namespace tavlo
