#pragma once

#include <memory>
#include <string_view>

#include "platform/Image.h"

namespace tavlo {

// Makes images from encoded bytes. Any thread.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    // The image the bytes encode; nullptr when they are not an image the
    // platform can read.
    virtual std::shared_ptr<const Image> image(std::string_view data) = 0;
};

}  // namespace tavlo
