#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ImageDecoder.h"
#include "platform/sim/SimImageDecoder.h"

namespace tavlo {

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
