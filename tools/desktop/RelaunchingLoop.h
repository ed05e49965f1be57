#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ApplicationLoop.h"

namespace tavlo {

class DesktopApplicationShell;

// The desktop program's loop: runs its inner loop, and when the shell asked
// for a relaunch before the loop ended, starts the program again with the
// arguments it was started with (by default, in place of this process: the
// same executable and arguments). The status is the inner loop's when the
// program does not start again or starting it fails. Main thread.
class RelaunchingLoop final : public ApplicationLoop {
  public:
    // Starts the program with `arguments` (the first being the program's
    // name); returns only when it could not.
    using Relaunch = std::function<void(const std::vector<std::string>& arguments)>;

    RelaunchingLoop(std::shared_ptr<ApplicationLoop> inner,
                    std::shared_ptr<DesktopApplicationShell> shell,
                    std::vector<std::string> arguments, Relaunch relaunch = execSelf);

    int run(std::shared_ptr<ApplicationDelegate> delegate, int argc, char** argv) override;

    // Replaces this process with this program's executable, given `arguments`.
    static void execSelf(const std::vector<std::string>& arguments);

  private:
    std::shared_ptr<ApplicationLoop> inner_;
    std::shared_ptr<DesktopApplicationShell> shell_;
    std::vector<std::string> arguments_;
    Relaunch relaunch_;
};

}  // namespace tavlo
