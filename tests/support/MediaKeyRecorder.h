#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "base/Runtime.h"
#include "base/Semaphore.h"
#include "keys/MediaKeyTap.h"

namespace tavlo {

// Every key the tap asks about, with the thread it asked on.
class MediaKeyRecorder final : public MediaKeyTapDelegate {
  public:
    bool mediaKeyTap(MediaKeyTap&, MediaKey key, bool isKeyDown, bool isRepeat) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            keys_.push_back({key, isKeyDown, isRepeat});
            threads_.push_back(Runtime::currentThreadName());
        }
        arrived_.signal();
        return true;
    }
    // The first `count` keys, waiting up to `limit` for them; fewer when they
    // did not come.
    std::vector<MediaKeyTap::DecodedKey> await(
        std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (keys_.size() >= count) {
                    return {keys_.begin(), keys_.begin() + static_cast<long>(count)};
                }
            }
            auto left = deadline - std::chrono::steady_clock::now();
            if (left <= left.zero() ||
                !arrived_.waitFor(std::chrono::duration_cast<Duration>(left))) {
                std::lock_guard<std::mutex> guard(mutex_);
                return keys_;
            }
        }
    }
    std::vector<std::string> threads() {
        std::lock_guard<std::mutex> guard(mutex_);
        return threads_;
    }

  private:
    std::mutex mutex_;
    std::vector<MediaKeyTap::DecodedKey> keys_;
    std::vector<std::string> threads_;
    Semaphore arrived_{0};
};

}  // namespace tavlo
