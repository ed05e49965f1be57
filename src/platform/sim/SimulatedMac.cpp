#include "platform/sim/SimulatedMac.h"

#include "platform/sim/SimWorkspace.h"

namespace tavlo {

SimulatedMac::SimulatedMac() : workspace_(std::make_shared<SimWorkspace>()) {}

SimulatedMac::~SimulatedMac() = default;

void SimulatedMac::installInto(Platform& platform) {
    platform.workspace = workspace_;
}

}  // namespace tavlo
