#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ImageDecoder.h"

namespace tavlo {

// The simulated Mac's image reader: it recognises PNG (and reads the size from
// its header chunk), JPEG (the size from its first frame header, 0 x 0 when it
// has none) and GIF (the size from its screen descriptor). Any other bytes, or
// a truncated header, are no image. Counts the requests, so that tests and
// benchmarks can see how often something was decoded. Any thread.
class SimImageDecoder final : public ImageDecoder {
  public:
    std::shared_ptr<const Image> image(std::string_view data) override;
    // How many times image() was asked.
    long decodeCount() const { return decodes_; }

    // Bytes this decoder reads as a `width` x `height` PNG: the signature and
    // header chunk, then `padding` filler bytes (for pictures of some size).
    static std::string pngBytes(std::uint32_t width, std::uint32_t height, std::size_t padding = 0);

  private:
    std::atomic<long> decodes_{0};
};

}  // namespace tavlo
