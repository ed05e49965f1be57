#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ImageDecoder.h"

namespace tavlo {

// The simulated Mac's image reader: it recognises PNG (and reads the size from
// its header chunk), JPEG (the size from its first frame header, 0 x 0 when it
// has none) and GIF (the size from its screen descriptor). Any other bytes, or
// a truncated header, are no image. Stateless; any thread.
class SimImageDecoder final : public ImageDecoder {
  public:
    std::shared_ptr<const Image> image(std::string_view data) override;

    // Bytes this decoder reads as a `width` x `height` PNG: the signature and
    // header chunk, then `padding` filler bytes (for pictures of some size).
    static std::string pngBytes(std::uint32_t width, std::uint32_t height, std::size_t padding = 0);
};

}  // namespace tavlo
