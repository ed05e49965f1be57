#include "platform/sim/SimulatedMac.h"

#include "platform/sim/SimApplicationShell.h"
#include "platform/sim/SimDefaultsStore.h"
#include "platform/sim/SimEventTapService.h"
#include "platform/sim/SimProcessLauncher.h"
#include "platform/sim/SimWorkspace.h"

namespace tavlo {

SimulatedMac::SimulatedMac()
    : workspace_(std::make_shared<SimWorkspace>()),
      eventTaps_(std::make_shared<SimEventTapService>()),
      processes_(std::make_shared<SimProcessLauncher>()),
      defaults_(std::make_shared<SimDefaultsStore>()),
      shell_(std::make_shared<SimApplicationShell>()) {}

SimulatedMac::~SimulatedMac() = default;

void SimulatedMac::installInto(Platform& platform) {
    platform.workspace = workspace_;
    platform.eventTaps = eventTaps_;
    platform.processes = processes_;
    platform.defaults = defaults_;
    platform.shell = shell_;
}

}  // namespace tavlo
