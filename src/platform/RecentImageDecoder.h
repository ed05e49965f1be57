#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/ImageDecoder.h"

namespace tavlo {

// Decodes through another decoder, but gives back the picture it made before
// when the same bytes come again, as long as it is among the last few. The
// now-playing sources read the same artwork on every poll; handing out the
// same picture keeps it one picture in memory and, for the views, the same
// picture (no reload, no flicker). Any thread.
class RecentImageDecoder final : public ImageDecoder {
  public:
    static constexpr std::size_t kRemembered = 4;

    explicit RecentImageDecoder(std::shared_ptr<ImageDecoder> decoder);
    std::shared_ptr<const Image> image(std::string_view data) override;

  private:
    // `mutex_` held: the remembered picture of `data`, made the newest; none
    // when there is none.
    std::shared_ptr<const Image> takeLocked(std::string_view data);

    const std::shared_ptr<ImageDecoder> decoder_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<const Image>> recent_;  // newest first
};

}  // namespace tavlo
