#pragma once

#include <string>
#include <string_view>

namespace tavlo {

// The application identifier: the logs' subsystem and the root of every label.
inline constexpr std::string_view kAppIdentifier = "app.tavlo.Tavlo";

// A queue or thread label: the identifier in lower case followed by `suffix`
// (".commands" gives "app.tavlo.tavlo.commands").
std::string queueLabel(std::string_view suffix);

}  // namespace tavlo
