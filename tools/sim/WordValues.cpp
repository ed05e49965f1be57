#include "WordValues.h"

#include <stdexcept>

#include "AppReference.h"
#include "ScenarioNumbers.h"

namespace tavlo::sim {

namespace {

using Kind = WordSchema::Kind;

const Json& nullValue() {
    static const Json kNull;
    return kNull;
}

}  // namespace

WordValues::WordValues(const WordSchema& schema, const Json& object)
    : schema_(&schema), object_(&object) {}

const Json* WordValues::find(const std::string& name, std::optional<Kind> kind) const {
    const WordSchema::Field* field = schema_->field(name);
    // A custom field reads as the word says it is.
    if (field == nullptr || (kind && field->kind != *kind && field->kind != Kind::custom)) {
        throw std::logic_error("the word reads \"" + name + "\" as its schema does not declare it");
    }
    if (!object_->is_object()) {
        return nullptr;
    }
    auto it = object_->find(name);
    if (it == object_->end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

bool WordValues::has(const std::string& name) const {
    return find(name, std::nullopt) != nullptr;
}

bool WordValues::given(const std::string& name) const {
    find(name, std::nullopt);
    return object_->is_object() && object_->contains(name);
}

std::optional<std::string> WordValues::text(const std::string& name) const {
    const Json* value = find(name, Kind::text);
    return value ? std::optional(value->get<std::string>()) : std::nullopt;
}

std::string WordValues::text(const std::string& name, const std::string& fallback) const {
    return text(name).value_or(fallback);
}

std::optional<bool> WordValues::flag(const std::string& name) const {
    const Json* value = find(name, Kind::flag);
    return value ? std::optional(value->get<bool>()) : std::nullopt;
}

bool WordValues::flag(const std::string& name, bool fallback) const {
    return flag(name).value_or(fallback);
}

std::optional<std::vector<std::string>> WordValues::texts(const std::string& name) const {
    const Json* value = find(name, Kind::texts);
    return value ? std::optional(value->get<std::vector<std::string>>()) : std::nullopt;
}

std::optional<double> WordValues::seconds(const std::string& name) const {
    const Json* value = find(name, Kind::seconds);
    return value ? std::optional(number::secondsOf(*value)) : std::nullopt;
}

std::optional<Duration> WordValues::duration(const std::string& name) const {
    const Json* value = find(name, Kind::seconds);
    return value ? std::optional(number::durationOf(*value)) : std::nullopt;
}

std::optional<std::int64_t> WordValues::whole(const std::string& name) const {
    const Json* value = find(name, Kind::whole);
    return value ? std::optional(number::whole(*value)) : std::nullopt;
}

std::optional<std::string> WordValues::bundleID(const std::string& name) const {
    const Json* value = find(name, Kind::app);
    return value ? std::optional(AppReference::from(*value).bundleID) : std::nullopt;
}

std::vector<std::string> WordValues::bundleIDs(const std::string& name) const {
    const Json* value = find(name, Kind::list);
    std::vector<std::string> out;
    if (!value) {
        return out;
    }
    if (schema_->field(name)->element->kind != Kind::app) {
        throw std::logic_error("the word reads \"" + name + "\" as a list of applications");
    }
    for (const Json& item : *value) {
        out.push_back(AppReference::from(item).bundleID);
    }
    return out;
}

std::optional<WordValues> WordValues::object(const std::string& name) const {
    const Json* value = find(name, Kind::object);
    if (!value) {
        return std::nullopt;
    }
    return WordValues(*schema_->field(name)->schema, *value);
}

std::vector<WordValues> WordValues::objects(const std::string& name) const {
    const Json* value = find(name, Kind::list);
    std::vector<WordValues> out;
    if (!value) {
        return out;
    }
    const WordSchema::Field& element = *schema_->field(name)->element;
    if (element.kind != Kind::object || !element.schema) {
        throw std::logic_error("the word reads \"" + name + "\" as a list of objects");
    }
    for (const Json& item : *value) {
        out.emplace_back(*element.schema, item);
    }
    return out;
}

const Json& WordValues::value(const std::string& name) const {
    const Json* value = find(name, std::nullopt);
    return value ? *value : nullValue();
}

}  // namespace tavlo::sim
