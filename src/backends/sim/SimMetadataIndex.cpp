#include "backends/sim/SimMetadataIndex.h"

#include "base/ThreadCheck.h"

namespace tavlo {

void SimMetadataIndex::setValue(const std::string& path, const std::string& attribute,
                                std::optional<MetadataValue> value) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (value) {
        values_[{path, attribute}] = std::move(*value);
    } else {
        values_.erase({path, attribute});
    }
}

long SimMetadataIndex::lookupCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lookups_;
}

std::optional<MetadataValue> SimMetadataIndex::valueForAttribute(const std::string& path,
                                                                 const std::string& attribute) {
    TAVLO_CHECK_OFF_MAIN_THREAD("SimMetadataIndex::valueForAttribute");
    std::lock_guard<std::mutex> guard(mutex_);
    ++lookups_;
    auto it = values_.find({path, attribute});
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace tavlo
