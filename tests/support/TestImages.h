#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ImageDecoder.h"
#include "platform/sim/SimImageDecoder.h"

namespace tavlo {

// The start of a PNG file of `width` x `height`: signature and header chunk,
// followed by `padding` filler bytes (to make large artwork).
inline std::string pngBytes(std::uint32_t width, std::uint32_t height, std::size_t padding = 0) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<char>(v >> shift & 0xFF));
        }
    };
    put32(13);
    png += "IHDR";
    put32(width);
    put32(height);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    put32(0);  // checksum, not checked
    png.append(padding, '\x5A');
    return png;
}

// The simulated decoder, counting how often it is asked.
class CountingImageDecoder final : public ImageDecoder {
  public:
    std::shared_ptr<const Image> image(std::string_view data) override {
        ++calls;
        return decoder_.image(data);
    }
    std::atomic<int> calls{0};

  private:
    SimImageDecoder decoder_;
};

}  // namespace tavlo
