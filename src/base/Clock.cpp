#include "base/Clock.h"

namespace tavlo {

namespace {
// 2026-01-05 09:00:00 UTC: a fixed calendar start for simulated runs.
constexpr std::chrono::seconds kVirtualWallEpoch{1767603600};
}  // namespace

VirtualClock::VirtualClock()
    : origin_(TimePoint{} + std::chrono::hours(1)), wallOrigin_(WallTime{kVirtualWallEpoch}) {}

TimePoint VirtualClock::now() const {
    return origin_ + Duration(offset_.load(std::memory_order_acquire));
}

WallTime VirtualClock::wallNow() const {
    return wallOrigin_ + std::chrono::duration_cast<WallTime::duration>(
                             Duration(offset_.load(std::memory_order_acquire)));
}

void VirtualClock::set(TimePoint t) {
    Duration::rep next = (t - origin_).count();
    Duration::rep current = offset_.load(std::memory_order_relaxed);
    while (next > current &&
           !offset_.compare_exchange_weak(current, next, std::memory_order_acq_rel)) {
    }
}

}  // namespace tavlo
