#pragma once

#include <optional>
#include <string>
#include <variant>

#include "base/Clock.h"

namespace tavlo {

// A metadata attribute's value: a date, a text, a number, or something else
// (a list, ...), which the core never reads.
using MetadataValue = std::variant<std::monostate, WallTime, std::string, double>;

// The system's file metadata index. Any thread; a lookup blocks while the
// index answers, which may take noticeable time.
class MetadataIndex {
  public:
    virtual ~MetadataIndex() = default;
    // The value of `attribute` (such as "kMDItemLastUsedDate") of the item at
    // `path` (a file-system path); none when no item can be made for the path
    // or the item has no such attribute.
    virtual std::optional<MetadataValue> valueForAttribute(const std::string& path,
                                                           const std::string& attribute) = 0;
};

}  // namespace tavlo
