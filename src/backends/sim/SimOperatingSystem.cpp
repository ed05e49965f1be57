#include "backends/sim/SimOperatingSystem.h"

namespace tavlo {

void SimOperatingSystem::setVersion(const OperatingSystemVersion& version) {
    std::lock_guard<std::mutex> guard(mutex_);
    version_ = version;
}

OperatingSystemVersion SimOperatingSystem::version() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return version_;
}

bool SimOperatingSystem::isOperatingSystemAtLeast(const OperatingSystemVersion& version) {
    return this->version() >= version;
}

}  // namespace tavlo
