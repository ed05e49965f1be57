#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/TemporaryFolder.h"

namespace tavlo {

// A user-level `pulseaudio` of the test's own, with a null sink and a socket
// in a runtime folder of its own (or at `socket`); ended by its process id. A
// server that does not start fails the test.
class PrivateSoundServer {
  public:
    explicit PrivateSoundServer(std::string socket = {}) {
        if (socket.empty()) {
            socket = folder.path("native");
        }
        address_ = "unix:" + socket;
        process_ = std::make_unique<ChildProgram>(
            std::vector<std::string>{
                "pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes",
                "--use-pid-file=no", "--log-target=stderr", "--log-level=info",
                "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1",
                "--load=module-null-sink sink_name=tavlo_null"},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder.path(""),
                                     "HOME=" + folder.path(""),
                                     "PULSE_RUNTIME_PATH=" + folder.path("runtime"),
                                     "PULSE_STATE_PATH=" + folder.path("state")},
            ChildProgram::StandardError::merged);
        if (!process_->awaitLine("Daemon startup complete", std::chrono::seconds(10))) {
            ADD_FAILURE() << "pulseaudio did not start";
        }
    }
    // What PULSE_SERVER or a client's server argument takes.
    const std::string& address() const { return address_; }

  private:
    TemporaryFolder folder;
    std::string address_;
    std::unique_ptr<ChildProgram> process_;
};

}  // namespace tavlo
