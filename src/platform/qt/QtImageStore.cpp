#include "platform/qt/QtImageStore.h"

#include <cstdint>

namespace tavlo {

QString QtImageStore::keyFor(const std::shared_ptr<const Image>& image) {
    if (!image) {
        return {};
    }
    QString key = QString::number(reinterpret_cast<std::uintptr_t>(image.get()), 16);
    std::lock_guard<std::mutex> guard(mutex_);
    images_[key] = image;
    return key;
}

std::shared_ptr<const Image> QtImageStore::find(const QString& key) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = images_.find(key);
    return it != images_.end() ? it->second : nullptr;
}

}  // namespace tavlo
