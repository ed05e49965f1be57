#pragma once

#include <string>

namespace tavlo {

// A decoded picture: its size in pixels and the encoded bytes it came from.
// Shared as std::shared_ptr<const Image>; immutable, so safe on any thread.
struct Image {
    int width = 0;
    int height = 0;
    std::string data;  // the encoded bytes (PNG, JPEG, ...)
};

}  // namespace tavlo
