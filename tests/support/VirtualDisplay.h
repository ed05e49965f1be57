#pragma once

#include <signal.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace tavlo {

// An Xvfb server of the test's own, on a display number the server picks
// itself (-displayfd), ended by its process id with the object.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        // A connection that lets its grabs go after the server was ended
        // writes to a closed socket: that must fail the write, not end the
        // test's process.
        ::signal(SIGPIPE, SIG_IGN);
        // -noreset: a server resets when its last client leaves (xdotool
        // after its key, a probe that let go of its grab), and turns away a
        // client that connects meanwhile; the next test's connection would
        // then fail now and then, more often the busier the machine.
        // Two servers started at once may pick the same free number; the
        // one that loses the socket ends without naming a display, and a
        // new one picks the next free number.
        std::optional<std::string> number;
        for (int attempt = 0; attempt < kAttempts && !number; ++attempt) {
            server_ = std::make_unique<ChildProgram>(
                std::vector<std::string>{"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp",
                                         "-screen", "0", "1280x800x24"});
            number = server_->readLine();
        }
        if (!number) {
            throw std::runtime_error("Xvfb did not start");
        }
        // Built by push_back and append: GCC 12 at -O3 warns wrongly
        // (-Wrestrict) about `":" + text` and about assigning ":".
        name_.push_back(':');
        name_.append(*number);
        // xdotool's first key on a fresh server sets the keyboard mapping
        // once, which every client hears of (and a key grab renews its grabs
        // on): a harmless key pressed now keeps that change away from the
        // keys a test presses.
        xdotool({"key", "shift"});
    }

    // ":N", as DISPLAY names it.
    const std::string& name() const { return name_; }
    // The entry that points a child program at this display.
    std::string environment() const { return "DISPLAY=" + name_; }
    // Runs xdotool against this display; its exit status.
    int xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        return ChildProgram::run(std::move(arguments), {environment()});
    }

  private:
    static constexpr int kAttempts = 5;

    std::unique_ptr<ChildProgram> server_;
    std::string name_;
};

}  // namespace tavlo
