#include "backends/sim/SimDefaultsStore.h"

namespace tavlo {

std::optional<DefaultsValue> SimDefaultsStore::object(const std::string& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SimDefaultsStore::setObject(const std::string& key, const DefaultsValue& value) {
    std::lock_guard<std::mutex> guard(mutex_);
    values_.insert_or_assign(key, value);
}

void SimDefaultsStore::removeObject(const std::string& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    values_.erase(key);
}

std::map<std::string, DefaultsValue> SimDefaultsStore::values() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return values_;
}

}  // namespace tavlo
