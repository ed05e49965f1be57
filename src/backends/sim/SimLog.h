#pragma once

#include "base/Logger.h"

namespace tavlo {

// The transcript's logger (category "sim"): what the simulated applications
// and the simulated system do.
const Logger& simLog();

}  // namespace tavlo
