#include "web/WebTabMatch.h"

#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

bool WebTabMatch::isBrowserRunning() const {
    return !platform().workspace->runningApplications(browserBundleID).empty();
}

}  // namespace tavlo
