#include "platform/sim/SimulatedMac.h"

#include "platform/sim/SimImageDecoder.h"
#include "platform/sim/SimWorkspace.h"

namespace tavlo {

SimulatedMac::SimulatedMac()
    : workspace_(std::make_shared<SimWorkspace>()),
      imageDecoder_(std::make_shared<SimImageDecoder>()) {}

SimulatedMac::~SimulatedMac() = default;

void SimulatedMac::installInto(Platform& platform) {
    platform.workspace = workspace_;
    platform.imageDecoder = imageDecoder_;
}

}  // namespace tavlo
