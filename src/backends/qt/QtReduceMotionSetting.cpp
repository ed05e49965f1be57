#include "backends/qt/QtReduceMotionSetting.h"

#include <QByteArray>

namespace tavlo {

bool QtReduceMotionSetting::isEnabled() {
    return qgetenv("TAVLO_REDUCE_MOTION") == "1";
}

Connection QtReduceMotionSetting::observe(std::function<void(const bool&)> listener) {
    return changed_.connect(std::move(listener));
}

}  // namespace tavlo
