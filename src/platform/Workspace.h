#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/RunningApplication.h"

namespace tavlo {

// How an application is opened.
struct OpenConfiguration {
    bool createsNewApplicationInstance = false;
};

// The shared workspace: installed and running applications, the frontmost one,
// opening applications and locations. Safe to call from any thread.
class Workspace {
  public:
    virtual ~Workspace() = default;

    // The installed application's location (a file-system path) for a bundle
    // identifier; none when the system knows no such application.
    virtual std::optional<std::string> urlForApplication(const std::string& bundleID) = 0;
    // Running instances with that bundle identifier, in the system's order;
    // empty when none runs.
    virtual std::vector<RunningApplication> runningApplications(const std::string& bundleID) = 0;
    // The running application with that process identifier; none when gone.
    virtual std::optional<RunningApplication> runningApplication(std::int32_t pid) = 0;
    // The application in front; none when the system reports none.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Opens a location (a web page, a settings page); false when the system
    // could not.
    virtual bool openURL(const std::string& url) = 0;
    // Opens the application at `appURL`; the completion, when given, runs on an
    // unspecified thread with whether the launch succeeded.
    virtual void openApplication(const std::string& appURL, const OpenConfiguration& configuration,
                                 std::function<void(bool launched)> completion) = 0;
    // The icon the system shows for the file or application at `path`; none
    // when it has none to give.
    virtual std::shared_ptr<const Image> iconForFile(const std::string& path) = 0;
};

}  // namespace tavlo
