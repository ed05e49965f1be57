#pragma once

#include <string>
#include <vector>

#include "ui/Appearance.h"
#include "ui/panel/PanelViewInputs.h"

namespace tavlo {

// The panel states the pictures show, each with its file name. Built against
// the simulated Mac of the installed context (the players it has installed).
struct PanelState {
    std::string name;
    PanelViewInputs inputs;
    // Open the browser offer's fold before taking the picture.
    bool expandPrimer = false;
};

std::vector<PanelState> panelStates();

// Installs the players the pictures show into the simulated Mac.
void installPicturePlayers();

}  // namespace tavlo
