#pragma once

#include <string>

#include "platform/DefaultsStore.h"

namespace tavlo {

// The user's defaults over CFPreferences, in one application domain (the
// application's identifier, so `defaults read app.tavlo.Tavlo` shows them).
// Reads return the stored value as it is: a text, a Boolean, a whole number
// or a fractional one; a value of any other type (a date, a list) reads as
// absent, and nothing is converted (a stored text "1" is no Boolean). Writes
// store the value's own type and are visible to the next read at once; the
// store is flushed to disk after each write. Any thread.
class MacDefaultsStore final : public DefaultsStore {
  public:
    explicit MacDefaultsStore(std::string domain);

    const std::string& domain() const { return domain_; }

    // DefaultsStore
    std::optional<DefaultsValue> object(const std::string& key) override;
    void setObject(const std::string& key, const DefaultsValue& value) override;
    void removeObject(const std::string& key) override;

  private:
    const std::string domain_;
};

}  // namespace tavlo
