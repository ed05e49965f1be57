#include "platform/sim/SimulatedMac.h"

#include "platform/sim/SimEventTapService.h"
#include "platform/sim/SimWorkspace.h"

namespace tavlo {

SimulatedMac::SimulatedMac()
    : workspace_(std::make_shared<SimWorkspace>()),
      eventTaps_(std::make_shared<SimEventTapService>()) {}

SimulatedMac::~SimulatedMac() = default;

void SimulatedMac::installInto(Platform& platform) {
    platform.workspace = workspace_;
    platform.eventTaps = eventTaps_;
}

}  // namespace tavlo
