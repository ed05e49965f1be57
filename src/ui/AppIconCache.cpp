#include "ui/AppIconCache.h"

#include <map>
#include <string>

#include "base/Context.h"
#include "keys/TargetAppPresence.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

namespace {

// The process-wide map, in the context so each test starts empty.
struct AppIconMap {
    std::map<std::string, std::shared_ptr<const Image>> icons;
};

}  // namespace

std::shared_ptr<const Image> AppIconCache::icon(const TargetApp& app) {
    auto& icons = Context::current().get<AppIconMap>().icons;
    auto hit = icons.find(app.bundleID);
    if (hit != icons.end()) {
        return hit->second;
    }
    auto location = TargetAppPresence::applicationURL(app);
    if (!location) {
        return nullptr;
    }
    auto image = platform().workspace->iconForFile(*location);
    icons[app.bundleID] = image;
    return image;
}

}  // namespace tavlo
