#pragma once

#include <map>
#include <set>
#include <string>

#include "base/Clock.h"

namespace tavlo {

// Smooths which applications produce sound: an identifier stays active for
// `linger` seconds (inclusive) after it was last observed, so a short pause
// between tracks, or one missed poll, does not make the indicator flicker.
// A value; not thread-safe.
struct AudioActivityHold {
    static constexpr double defaultLinger = 4.0;

    explicit AudioActivityHold(double lingerSeconds = defaultLinger) : linger(lingerSeconds) {}

    // Records `observed` as seen at `now`, forgets what was last seen before
    // `now - linger`, and returns what remains.
    std::set<std::string> update(const std::set<std::string>& observed, TimePoint now);

    double linger;
    std::map<std::string, TimePoint> lastSeen;
};

}  // namespace tavlo
