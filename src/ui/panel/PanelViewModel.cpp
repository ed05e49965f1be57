#include "ui/panel/PanelViewModel.h"

#include <algorithm>

#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"

namespace tavlo {

namespace {

std::vector<TargetApp> installedNativePlayers() {
    std::vector<TargetApp> installed;
    for (const TargetApp& app : TargetAppRegistry::all()) {
        if (TargetAppPresence::isInstalled(app)) {
            installed.push_back(app);
        }
    }
    return installed;
}

}  // namespace

PanelViewModel::PanelViewModel() : detectedPlayers(installedNativePlayers()) {}

bool PanelViewModel::showsWebApp(const TargetApp& app) const {
    const std::optional<std::string>& selected = selectedTargetID.get();
    return webTabs.get().contains(app.id) || (selected && *selected == app.id);
}

std::vector<TargetApp> PanelViewModel::visibleWebApps() const {
    std::vector<TargetApp> visible;
    for (const TargetApp& app : TargetAppRegistry::webApps()) {
        if (showsWebApp(app)) {
            visible.push_back(app);
        }
    }
    return visible;
}

std::vector<std::string> PanelViewModel::navigableRowIDs() const {
    const std::vector<TargetApp>& players = detectedPlayers.get();
    const std::vector<TargetApp>& webApps = TargetAppRegistry::webApps();
    std::vector<std::string> ids;
    ids.reserve(players.size() + webApps.size());
    for (const TargetApp& app : players) {
        ids.push_back(app.id);
    }
    // visibleWebApps() without copying the records.
    for (const TargetApp& app : webApps) {
        if (showsWebApp(app)) {
            ids.push_back(app.id);
        }
    }
    return ids;
}

void PanelViewModel::moveHighlight(HighlightDirection direction) {
    std::vector<std::string> rows = navigableRowIDs();
    if (rows.empty()) {
        return;
    }
    const std::size_t n = rows.size();
    std::optional<std::size_t> position;
    if (const auto& highlighted = keyboardHighlightedRowID.get()) {
        auto it = std::find(rows.begin(), rows.end(), *highlighted);
        if (it != rows.end()) {
            position = static_cast<std::size_t>(it - rows.begin());
        }
    }
    std::size_t next = 0;
    if (position) {
        next =
            direction == HighlightDirection::down ? (*position + 1) % n : (*position + n - 1) % n;
    } else {
        next = direction == HighlightDirection::down ? 0 : n - 1;
    }
    keyboardHighlightedRowID.set(rows[next]);
}

}  // namespace tavlo
