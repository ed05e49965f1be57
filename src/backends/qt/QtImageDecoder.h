#pragma once

#include "platform/ImageDecoder.h"

namespace tavlo {

// Decodes PNG, JPEG, GIF and the other formats Qt's image readers know, with
// QImage. The result keeps the encoded bytes and the decoded size. Bytes that
// do not decode (unknown format, truncated, empty) are no image. Any thread:
// QImage decoding needs no application object.
class QtImageDecoder final : public ImageDecoder {
  public:
    std::shared_ptr<const Image> image(std::string_view data) override;
};

}  // namespace tavlo
