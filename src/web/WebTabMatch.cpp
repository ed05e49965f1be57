#include "web/WebTabMatch.h"

#include "platform/Workspace.h"

namespace tavlo {

bool WebTabMatch::isBrowserRunning(Workspace& workspace) const {
    return !workspace.runningApplications(browserBundleID).empty();
}

}  // namespace tavlo
