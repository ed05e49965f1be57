#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace tavlo {

// The simulated Mac's applications: installed ones by bundle identifier, the
// running ones with their process identifiers, and the frontmost one. Every
// launch, quit and open is written to the transcript (category "sim").
class SimWorkspace final : public Workspace {
  public:
    struct InstalledApplication {
        std::string bundleID;
        std::string name;
        std::string path;  // "/Applications/<name>.app" unless given
    };
    // An open request, as the workspace received it.
    struct OpenRecord {
        std::string target;  // an application path or a URL
        bool isApplication = false;
        bool newInstance = false;
        bool operator==(const OpenRecord&) const = default;
    };

    // The world.
    void install(const std::string& bundleID, const std::string& name,
                 const std::string& path = {});
    void uninstall(const std::string& bundleID);
    bool isInstalled(const std::string& bundleID) const;
    // Starts an instance; returns its process identifier. An application that
    // is not installed can run too (a helper, a browser launched elsewhere).
    std::int32_t launch(const std::string& bundleID, const std::string& localizedName = {});
    // Ends every instance with that bundle identifier.
    void quit(const std::string& bundleID);
    bool isRunning(const std::string& bundleID) const;
    // A running application that becomes frontmost is announced to the
    // activation listener (outside the workspace's lock, on the caller's thread).
    void setFrontmost(const std::optional<std::string>& bundleID);
    void setActivationListener(std::function<void(const RunningApplication&)> listener);
    std::vector<OpenRecord> opened() const;
    // Whether openApplication starts the application (as on a real Mac).
    void setLaunchesOnOpen(bool launches);

    // Workspace
    std::optional<std::string> urlForApplication(const std::string& bundleID) override;
    std::vector<RunningApplication> runningApplications(const std::string& bundleID) override;
    std::optional<RunningApplication> runningApplication(std::int32_t pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    bool openURL(const std::string& url) override;
    void openApplication(const std::string& appURL, const OpenConfiguration& configuration,
                         std::function<void(bool launched)> completion) override;
    // A drawn tile (an SVG picture: a coloured rounded square with the
    // application's initial) for an installed application's path; none for
    // any other path.
    std::shared_ptr<const Image> iconForFile(const std::string& path) override;
    // How many times iconForFile was asked.
    int iconRequests() const;

  private:
    std::string nameFor(const std::string& bundleID) const;

    mutable std::mutex mutex_;
    std::map<std::string, InstalledApplication> installed_;
    std::vector<RunningApplication> running_;  // in launch order
    std::optional<std::string> frontmost_;
    std::function<void(const RunningApplication&)> activationListener_;
    std::vector<OpenRecord> opened_;
    std::int32_t nextPid_ = 501;
    bool launchesOnOpen_ = true;
    int iconRequests_ = 0;
};

}  // namespace tavlo
