#pragma once

#include <string_view>

namespace tavlo {

// The three transport commands a web player understands, in raw order 0, 1, 2.
enum class WebCommand {
    toggle,
    next,
    previous,
};

// The same command in the system now-playing service's numbering, as the
// adapter's send command takes it: toggle 2, next 4, previous 5.
int mediaRemoteID(WebCommand command);
// The case name ("toggle"), as log lines show it.
std::string_view toString(WebCommand command);

}  // namespace tavlo
