#include "catalogue/MediaKey.h"

namespace tavlo {

std::optional<MediaKey> mediaKeyFromRawValue(std::int32_t rawValue) {
    if (rawValue < SpecialKey::kPlay || rawValue > SpecialKey::kRewind) {
        return std::nullopt;
    }
    return static_cast<MediaKey>(rawValue);
}

std::string_view toString(MediaKey key) {
    switch (key) {
        case MediaKey::playPause:
            return "playPause";
        case MediaKey::next:
            return "next";
        case MediaKey::previous:
            return "previous";
        case MediaKey::fast:
            return "fast";
        case MediaKey::rewind:
            return "rewind";
    }
    return "playPause";
}

}  // namespace tavlo
