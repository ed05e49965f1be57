#include "WordSchema.h"

#include <utility>

#include "AppReference.h"
#include "StepRegistry.h"

namespace tavlo::sim {

WordSchema::WordSchema(std::vector<Field> fields, UnknownKeys unknownKeys)
    : fields_(std::move(fields)), unknownKeys_(unknownKeys) {}

WordSchema::Field WordSchema::required(std::string name, Kind kind) {
    Field field;
    field.name = std::move(name);
    field.kind = kind;
    field.required = true;
    return field;
}

WordSchema::Field WordSchema::optional(std::string name, Kind kind) {
    Field field;
    field.name = std::move(name);
    field.kind = kind;
    return field;
}

WordSchema::Field WordSchema::quoted(Field field) {
    field.label = "\"" + field.name + "\"";
    return field;
}

WordSchema::Field WordSchema::count() {
    Field count = optional("count", Kind::whole);
    count.range = number::kCount;
    return count;
}

WordSchema::Field WordSchema::custom(std::string name, Check check,
                                     std::optional<std::string> missing) {
    Field field;
    field.name = std::move(name);
    field.kind = Kind::custom;
    field.required = missing.has_value();
    field.check = std::move(check);
    field.missing = std::move(missing);
    return field;
}

WordSchema::Field WordSchema::choice(std::string name, std::vector<Json> choices,
                                     std::string message) {
    return custom(std::move(name),
                  [choices = std::move(choices),
                   message = std::move(message)](const Json& value) -> std::optional<std::string> {
                      for (const auto& choice : choices) {
                          if (value == choice) {
                              return std::nullopt;
                          }
                      }
                      return message;
                  });
}

WordSchema::Field WordSchema::oneOf(std::string name, std::vector<std::string> names) {
    std::string what = name;
    return custom(std::move(name), [what, names = std::move(names)](const Json& value) {
        return check::oneOf(value, what, names);
    });
}

WordSchema::Field WordSchema::anyValue(std::string name, std::string missing) {
    return custom(
        std::move(name), [](const Json&) { return std::optional<std::string>(); },
        std::move(missing));
}

std::vector<std::string> WordSchema::names() const {
    std::vector<std::string> out;
    for (const Field& field : fields_) {
        out.push_back(field.name);
    }
    return out;
}

std::optional<std::string> WordSchema::operator()(const Json& object) const {
    if (unknownKeys_ == UnknownKeys::checkedFirst) {
        if (auto error = check::onlyKeys(object, names())) {
            return error;
        }
    }
    for (const Field& field : fields_) {
        bool present = object.is_object() && object.contains(field.name);
        if (!present && !field.required) {
            continue;
        }
        if (!present && field.missing) {
            return field.missing;
        }
        if (auto error = checkField(field, present ? object[field.name] : Json())) {
            return error;
        }
    }
    if (unknownKeys_ == UnknownKeys::checkedLast) {
        return check::onlyKeys(object, names());
    }
    return std::nullopt;
}

std::optional<std::string> WordSchema::checkField(const Field& field, const Json& value) const {
    const std::string label = field.label.value_or(field.name);
    switch (field.kind) {
        case Kind::text:
            return check::isString(value, label.c_str());
        case Kind::flag:
            return check::isBool(value, label.c_str());
        case Kind::texts:
            return check::isStringList(value, label.c_str());
        case Kind::object:
            return check::isObject(value, label.c_str());
        case Kind::seconds:
            return number::checkSeconds(value, label);
        case Kind::whole:
            return number::checkWhole(value, label, field.range);
        case Kind::app:
            if (auto error = AppReference::validate(value)) {
                return field.label ? *field.label + ": " + *error : *error;
            }
            return std::nullopt;
        case Kind::custom:
            return field.check(value);
    }
    return std::nullopt;
}

}  // namespace tavlo::sim
