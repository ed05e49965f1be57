#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WordSchema.h"
#include "base/Clock.h"
#include "base/Json.h"

namespace tavlo::sim {

// Reads the values of an object that a WordSchema accepted, each as its
// field's kind: a text as a text, seconds as seconds, an application as its
// bundle identifier; a custom field as whatever the word reads it as. A read of a name the schema
// does not declare, or of another kind, is a fault of the word and throws std::logic_error. A field
// that is absent, or null, reads as none (or as the fallback given).
class WordValues {
  public:
    // Both must outlive the reader.
    WordValues(const WordSchema& schema, const Json& object);

    // Present and not null.
    bool has(const std::string& name) const;
    // Present, null or not (a change's null removes a value).
    bool given(const std::string& name) const;
    std::optional<std::string> text(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback) const;
    std::optional<bool> flag(const std::string& name) const;
    bool flag(const std::string& name, bool fallback) const;
    std::optional<std::vector<std::string>> texts(const std::string& name) const;
    std::optional<double> seconds(const std::string& name) const;
    std::optional<Duration> duration(const std::string& name) const;
    std::optional<std::int64_t> whole(const std::string& name) const;
    // An application field's bundle identifier.
    std::optional<std::string> bundleID(const std::string& name) const;
    // A list of applications' bundle identifiers; empty when absent.
    std::vector<std::string> bundleIDs(const std::string& name) const;
    // An object field's values, read by its own schema; none when absent.
    std::optional<WordValues> object(const std::string& name) const;
    // A list of objects, each read by the element's schema.
    std::vector<WordValues> objects(const std::string& name) const;
    // The value as it stands (a custom field's), null when absent.
    const Json& value(const std::string& name) const;

  private:
    // The value of a declared field (of `kind`, when given), or none when
    // absent or null.
    const Json* find(const std::string& name, std::optional<WordSchema::Kind> kind) const;

    const WordSchema* schema_;
    const Json* object_;
};

}  // namespace tavlo::sim
