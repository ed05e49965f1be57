#include "catalogue/TargetApp.h"

namespace tavlo {

std::optional<WebPlayerTarget> TargetApp::webTarget() const {
    if (const WebPlayerTarget* target = method.webTarget()) {
        return *target;
    }
    return std::nullopt;
}

}  // namespace tavlo
