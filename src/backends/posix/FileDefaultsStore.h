#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "base/Json.h"
#include "platform/DefaultsStore.h"

namespace tavlo {

// Defaults kept in one JSON file (an object of key to text, Boolean or
// number). Read once at construction; every write replaces the file at once and
// atomically (a compact text in a temporary file beside it, flushed to disk,
// renamed over it), so a value stored survives a restart and a crash never
// leaves half a file. Any thread.
//
// Failures, logged under the category "defaults" and never thrown:
// - a file that is not a JSON object, or nests arrays and objects more than
//   kJsonDepthLimit deep, reads as if every key were absent; before
//   the first write replaces it, it is kept aside as "<path>.damaged" (or
//   "<path>.damaged-2", ...). When it cannot be kept aside, writes stay in
//   memory and the damaged file is left as it is;
// - a value of another type in the file reads as absent and is kept as it is;
// - a write that fails stays in memory for this run; text that is not UTF-8
//   is written with replacement characters;
// - a number that is not finite cannot be stored and leaves the key unchanged.
class FileDefaultsStore final : public DefaultsStore {
  public:
    explicit FileDefaultsStore(std::string path);
    FileDefaultsStore(const FileDefaultsStore&) = delete;
    FileDefaultsStore& operator=(const FileDefaultsStore&) = delete;

    const std::string& path() const { return path_; }

    std::optional<DefaultsValue> object(const std::string& key) override;
    void setObject(const std::string& key, const DefaultsValue& value) override;
    void removeObject(const std::string& key) override;

  private:
    // `mutex_` held.
    void load();
    void save();
    bool keepDamagedFileAside();

    const std::string path_;
    std::mutex mutex_;
    Json values_ = Json::object();
    bool damaged_ = false;  // the file on disk is damaged and not yet kept aside
};

}  // namespace tavlo
