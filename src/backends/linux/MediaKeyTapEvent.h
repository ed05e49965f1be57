#pragma once

#include "catalogue/MediaKey.h"
#include "platform/EventTapService.h"

namespace tavlo {

// The tap's event for one media key: a system-defined event of the special
// keys' subtype whose first data word holds the key code in bits 16 to 31,
// the state (down or up) in bits 8 to 15 and the repeat flag in bit 0.
TapEvent mediaKeyTapEvent(MediaKey key, bool isKeyDown, bool isRepeat);

}  // namespace tavlo
