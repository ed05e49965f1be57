#pragma once

#include "platform/MetadataIndex.h"

namespace tavlo {

// Spotlight's per-file metadata (NSMetadataItem made from a location, its
// valueForAttribute:): dates, texts and numbers; other values (lists, ...)
// as "something else". Any thread; a lookup blocks while the index answers.
class MacMetadataIndex final : public MetadataIndex {
  public:
    std::optional<MetadataValue> valueForAttribute(const std::string& path,
                                                   const std::string& attribute) override;
};

}  // namespace tavlo
