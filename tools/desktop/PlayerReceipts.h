#pragma once

#include <string_view>

namespace tavlo {

// Whether a line of the simulated Mac's log (category "sim") tells what a
// player received: a now-playing command, a key stroke, an Apple Event, or
// JavaScript run in (or refused by) a browser's tab. The rest of the Mac's
// log (tab listings, launches, the event tap, opened pages) is not.
bool isPlayerReceipt(std::string_view message);

}  // namespace tavlo
