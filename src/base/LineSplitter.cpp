#include "base/LineSplitter.h"

namespace tavlo {

void LineSplitter::consume(std::string_view bytes, const OnLine& onLine,
                           const OnDropped& onDropped) {
    while (!bytes.empty()) {
        std::size_t feed = bytes.find('\n');
        std::string_view piece = bytes.substr(0, feed);
        if (!dropping_ && piece.size() > kMaxLineBytes - partial_.size()) {
            dropping_ = true;
            // Let the memory go, not just the bytes.
            std::string().swap(partial_);
            if (onDropped) {
                onDropped();
            }
        }
        if (feed == std::string_view::npos) {
            if (!dropping_) {
                partial_.append(piece);
            }
            return;
        }
        if (!dropping_ && partial_.empty()) {
            onLine(piece);
        } else if (!dropping_) {
            partial_.append(piece);
            onLine(partial_);
            partial_.clear();
        }
        dropping_ = false;
        bytes.remove_prefix(feed + 1);
    }
}

void LineSplitter::finish(const OnLine& onLine) {
    if (!dropping_ && !partial_.empty()) {
        onLine(partial_);
    }
    reset();
}

void LineSplitter::reset() {
    std::string().swap(partial_);
    dropping_ = false;
}

void LineSplitter::forEachLine(std::string_view text, const OnLine& onLine,
                               const OnDropped& onDropped) {
    LineSplitter lines;
    lines.consume(text, onLine, onDropped);
    lines.finish(onLine);
}

}  // namespace tavlo
