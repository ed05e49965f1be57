#include "platform/RecentImageDecoder.h"

#include <algorithm>
#include <utility>

namespace tavlo {

RecentImageDecoder::RecentImageDecoder(std::shared_ptr<ImageDecoder> decoder)
    : decoder_(std::move(decoder)) {}

std::shared_ptr<const Image> RecentImageDecoder::image(std::string_view data) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (auto found = takeLocked(data)) {
            return found;
        }
    }
    // Decoding may take a while; other threads go on meanwhile.
    auto decoded = decoder_->image(data);
    if (!decoded) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    // Another thread may have decoded the same bytes meanwhile: its picture
    // is the one handed out.
    if (auto found = takeLocked(data)) {
        return found;
    }
    recent_.push_front(decoded);
    if (recent_.size() > kRemembered) {
        recent_.pop_back();
    }
    return decoded;
}

std::shared_ptr<const Image> RecentImageDecoder::takeLocked(std::string_view data) {
    auto it = std::find_if(recent_.begin(), recent_.end(),
                           [&](const auto& image) { return image->data == data; });
    if (it == recent_.end()) {
        return nullptr;
    }
    auto found = *it;
    recent_.erase(it);
    recent_.push_front(found);
    return found;
}

}  // namespace tavlo
