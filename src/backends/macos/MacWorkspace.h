#pragma once

#include "platform/Workspace.h"

namespace tavlo {

// The shared workspace (NSWorkspace) and the running applications
// (NSRunningApplication). Locations are file-system paths; openURL() takes a
// URL text (a web page, an "x-apple.systempreferences:" page) and returns
// false for text that is no URL. Launch completions run on a thread of the
// system's choosing. Icons are the system's icon for a path drawn at
// kIconPixels square and encoded as PNG. Any thread.
class MacWorkspace final : public Workspace {
  public:
    std::optional<std::string> urlForApplication(const std::string& bundleID) override;
    std::vector<RunningApplication> runningApplications(const std::string& bundleID) override;
    std::optional<RunningApplication> runningApplication(std::int32_t pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    bool openURL(const std::string& url) override;
    void openApplication(const std::string& appURL, const OpenConfiguration& configuration,
                         std::function<void(bool launched)> completion) override;
    std::shared_ptr<const Image> iconForFile(const std::string& path) override;

    // The icons' size in pixels: a 24-point row icon on a Retina display, with room.
    static constexpr int kIconPixels = 64;
};

}  // namespace tavlo
