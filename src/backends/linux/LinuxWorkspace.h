#pragma once

#include <memory>

#include "platform/MediaPlayerService.h"
#include "platform/Workspace.h"

namespace tavlo {

// The workspace on a Linux desktop, as far as Tavlo's players go: the
// running applications are the media players (listed under their
// application identifiers, MprisTargets'), an application's location is its
// desktop entry (XDG data folders) or, for a player without one, its bus
// name, and an icon comes from the entry's `Icon` through the hicolor theme
// or the pixmaps folder. No application is reported in front. Locations open
// with `xdg-open`. Any thread.
class LinuxWorkspace final : public Workspace {
  public:
    explicit LinuxWorkspace(std::shared_ptr<MediaPlayerService> players);

    std::optional<std::string> urlForApplication(const std::string& bundleID) override;
    std::vector<RunningApplication> runningApplications(const std::string& bundleID) override;
    std::optional<RunningApplication> runningApplication(std::int32_t pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    bool openURL(const std::string& url) override;
    void openApplication(const std::string& appURL, const OpenConfiguration& configuration,
                         std::function<void(bool launched)> completion) override;
    std::shared_ptr<const Image> iconForFile(const std::string& path) override;

    // The desktop entry file named `name` (without ".desktop") in the XDG
    // data folders; none when there is none.
    static std::optional<std::string> desktopEntryPath(const std::string& name);

  private:
    std::shared_ptr<MediaPlayerService> players_;
};

}  // namespace tavlo
