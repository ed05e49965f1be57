#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/DefaultsStore.h"

namespace tavlo {

// The simulated Mac's defaults: in memory, empty at first. Any thread.
class SimDefaultsStore final : public DefaultsStore {
  public:
    std::optional<DefaultsValue> object(const std::string& key) override;
    void setObject(const std::string& key, const DefaultsValue& value) override;
    void removeObject(const std::string& key) override;

    // Everything stored, for tests and the transcript.
    std::map<std::string, DefaultsValue> values() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue> values_;
};

}  // namespace tavlo
