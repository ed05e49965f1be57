#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>

#include "platform/Image.h"

namespace tavlo {

// Pictures that views show by key (application icons, artwork), for the
// image provider. Keys are made from the picture's identity, so the same
// picture keeps its key and a new one gets a new key (the view reloads).
// Safe from any thread.
class QtImageStore {
  public:
    // The key for `image`, storing it; empty for none.
    QString keyFor(const std::shared_ptr<const Image>& image);
    // The picture stored under `key`; none for an unknown key.
    std::shared_ptr<const Image> find(const QString& key) const;

  private:
    mutable std::mutex mutex_;
    std::map<QString, std::shared_ptr<const Image>> images_;
};

}  // namespace tavlo
