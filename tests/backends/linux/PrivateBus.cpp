#include "PrivateBus.h"

#include <gtest/gtest.h>

namespace tavlo {

PrivateBus::PrivateBus()
    : daemon_({"dbus-daemon", "--session", "--nofork", "--print-address"}),
      address_(daemon_.readLine(std::chrono::seconds(5))) {
    if (address_.empty()) {
        ADD_FAILURE() << "dbus-daemon printed no address";
    }
}

}  // namespace tavlo
