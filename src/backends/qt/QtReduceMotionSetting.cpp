#include "backends/qt/QtReduceMotionSetting.h"

#include <QByteArray>

#include "base/ThreadCheck.h"

namespace tavlo {

bool QtReduceMotionSetting::isEnabled() {
    TAVLO_CHECK_MAIN_THREAD("QtReduceMotionSetting");
    return qgetenv("TAVLO_REDUCE_MOTION") == "1";
}

Connection QtReduceMotionSetting::observe(std::function<void(const bool&)> listener) {
    TAVLO_CHECK_MAIN_THREAD("QtReduceMotionSetting");
    return changed_.connect(std::move(listener));
}

}  // namespace tavlo
