#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Image.h"

namespace tavlo {

// Pictures that views show by key (application icons, artwork), for the
// image provider. The same picture keeps its key and a new one gets a new key
// (the view reloads). The store holds no picture alive: an entry lasts as
// long as its picture is held elsewhere (by the model a view shows), so
// pictures that went away free their memory. Safe from any thread.
class QtImageStore {
  public:
    // The key for `image`, storing it; empty for none.
    QString keyFor(const std::shared_ptr<const Image>& image);
    // The picture stored under `key`; none for an unknown key, or one whose
    // picture is gone.
    std::shared_ptr<const Image> find(const QString& key) const;
    // How many entries are kept (for tests).
    std::size_t size() const;

  private:
    struct Entry {
        std::weak_ptr<const Image> image;
        QString key;
    };
    // `mutex_` held: forgets the entries whose picture is gone.
    void pruneLocked();

    mutable std::mutex mutex_;
    std::uint64_t nextSerial_ = 1;
    std::map<const Image*, Entry> byImage_;
    std::map<QString, std::weak_ptr<const Image>> byKey_;
};

}  // namespace tavlo
