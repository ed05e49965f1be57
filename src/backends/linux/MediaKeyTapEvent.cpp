#include "backends/linux/MediaKeyTapEvent.h"

#include <cstdint>

namespace tavlo {

TapEvent mediaKeyTapEvent(MediaKey key, bool isKeyDown, bool isRepeat) {
    namespace tap = EventTapConstants;
    const std::uint32_t state = isKeyDown ? tap::kSpecialKeyDownState : tap::kSpecialKeyUpState;
    const std::uint32_t word = static_cast<std::uint32_t>(rawValue(key)) << 16 | state << 8 |
                               static_cast<std::uint32_t>(isRepeat ? 1 : 0);
    TapEvent event;
    event.type = tap::kSystemDefinedEventType;
    event.fields = TapEvent::Fields{tap::kAuxControlButtonsSubtype, word};
    return event;
}

}  // namespace tavlo
