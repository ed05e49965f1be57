#include "backends/sim/SimLog.h"

namespace tavlo {

const Logger& simLog() {
    static const Logger log("sim");
    return log;
}

}  // namespace tavlo
