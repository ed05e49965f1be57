#include "backends/qt/QtImageStore.h"

#include <iterator>

namespace tavlo {

QString QtImageStore::keyFor(const std::shared_ptr<const Image>& image) {
    if (!image) {
        return {};
    }
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = byImage_.find(image.get());
    // An expired entry at the same address is another picture that took the
    // freed memory: it gets a key of its own.
    if (found != byImage_.end() && found->second.image.lock() == image) {
        return found->second.key;
    }
    pruneLocked();
    QString key = QString::number(nextSerial_++);
    byImage_[image.get()] = Entry{image, key};
    byKey_[key] = image;
    return key;
}

std::shared_ptr<const Image> QtImageStore::find(const QString& key) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = byKey_.find(key);
    return it != byKey_.end() ? it->second.lock() : nullptr;
}

std::size_t QtImageStore::size() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return byKey_.size();
}

void QtImageStore::pruneLocked() {
    for (auto it = byImage_.begin(); it != byImage_.end();) {
        if (it->second.image.expired()) {
            byKey_.erase(it->second.key);
            it = byImage_.erase(it);
        } else {
            it = std::next(it);
        }
    }
}

}  // namespace tavlo
