#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "support/ChildProgram.h"

namespace tavlo {

// A session bus of the test's own (dbus-daemon), ended by its process id with
// the object.
class PrivateSessionBus {
  public:
    PrivateSessionBus()
        : daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"}) {
        std::optional<std::string> address = daemon_.readLine();
        if (!address) {
            throw std::runtime_error("dbus-daemon did not start");
        }
        address_ = address.value_or("");
    }

    const std::string& address() const { return address_; }
    // The entry that points a child program at this bus.
    std::string environment() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

  private:
    ChildProgram daemon_;
    std::string address_;
};

}  // namespace tavlo
