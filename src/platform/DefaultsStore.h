#pragma once

#include <optional>
#include <string>
#include <variant>

namespace tavlo {

// A value in the defaults store.
using DefaultsValue = std::variant<std::string, bool, long long, double>;

// The per-user, per-application key-value store. Safe from any thread; every
// write is visible to the next read at once.
class DefaultsStore {
  public:
    virtual ~DefaultsStore() = default;
    virtual std::optional<DefaultsValue> object(const std::string& key) = 0;
    virtual void setObject(const std::string& key, const DefaultsValue& value) = 0;
    virtual void removeObject(const std::string& key) = 0;
};

}  // namespace tavlo
