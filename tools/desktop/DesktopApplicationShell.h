#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/ApplicationShell.h"

namespace tavlo {

class SimApplicationShell;
class SimWorkspace;

// The desktop program's copy of this application. The simulated Mac's bundle
// answers for the bundle and logs each request; terminating also ends the
// program's loop. A termination that follows a request to the simulated Mac's
// workspace for a new instance of this bundle (a relaunch) asks for the
// program to start again once the loop has ended. Main thread.
class DesktopApplicationShell final : public ApplicationShell {
  public:
    // `endLoop` ends the program's loop; the bundle and the workspace outlive
    // the shell.
    DesktopApplicationShell(SimApplicationShell& bundle, SimWorkspace& workspace,
                            std::function<void()> endLoop);

    // Whether the program should start again when its loop has ended.
    bool relaunchRequested() const { return relaunch_; }

    // ApplicationShell
    std::optional<std::string> bundleURL() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> resourcePath(const std::string& name,
                                            const std::string& extension) override;
    std::optional<std::string> privateFrameworksPath() override;
    std::optional<std::string> infoDictionaryValue(const std::string& key) override;
    bool fileExists(const std::string& path) override;
    void activate() override;
    void terminate() override;

  private:
    bool newInstanceOpenedSinceStart() const;

    SimApplicationShell& bundle_;
    SimWorkspace& workspace_;
    std::function<void()> endLoop_;
    std::size_t openedAtStart_;
    bool relaunch_ = false;
};

}  // namespace tavlo
