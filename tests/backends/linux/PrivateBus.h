#pragma once

#include <string>

#include "ChildDaemon.h"

namespace tavlo {

// A session bus of the test's own: `dbus-daemon --session --nofork`, ended
// by its process id with the object. A bus that does not start fails the test.
class PrivateBus {
  public:
    PrivateBus();
    const std::string& address() const { return address_; }
    pid_t pid() const { return daemon_.pid(); }

  private:
    ChildDaemon daemon_;
    std::string address_;
};

}  // namespace tavlo
