#pragma once

#include <cstddef>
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
// A settings file that is a symbolic link (as dotfile managers keep them)
// stays one: a write replaces the file the link leads to.
//
// Failures, logged under the category "defaults" and never thrown:
// - a path that cannot be read (no permission, not a regular file such as a
//   FIFO or a device, or larger than kMaxFileBytes) reads as if every key
//   were absent and is left in place: changes stay in memory for this run,
//   and one line says so;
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
    // Settings are a few hundred bytes; a file far larger is not ours.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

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
    // The file a write replaces: the path, or where its links lead.
    std::string fileToReplace() const;

    const std::string path_;
    std::mutex mutex_;
    Json values_ = Json::object();
    bool damaged_ = false;     // the file on disk is damaged and not yet kept aside
    bool unreadable_ = false;  // the file on disk could not be read: never written
};

}  // namespace tavlo
