#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/MetadataIndex.h"

namespace tavlo {

// The simulated Spotlight index: attribute values per file-system path, as a
// test or scenario sets them. A path with no value set has no item for that
// attribute. Any thread.
class SimMetadataIndex final : public MetadataIndex {
  public:
    // Sets (or, with none, removes) one attribute's value of the item at `path`.
    void setValue(const std::string& path, const std::string& attribute,
                  std::optional<MetadataValue> value);
    // How many lookups were made.
    long lookupCount() const;

    std::optional<MetadataValue> valueForAttribute(const std::string& path,
                                                   const std::string& attribute) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, MetadataValue> values_;
    long lookups_ = 0;
};

}  // namespace tavlo
