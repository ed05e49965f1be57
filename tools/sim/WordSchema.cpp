#include "WordSchema.h"

#include <utility>

#include "AppReference.h"
#include "StepRegistry.h"

namespace tavlo::sim {

WordSchema::WordSchema(std::vector<Field> fields, UnknownKeys unknownKeys, MissingKeys missingKeys)
    : fields_(std::move(fields)), unknownKeys_(unknownKeys), missingKeys_(missingKeys) {}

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

WordSchema::Field WordSchema::anything(std::string name) {
    return custom(std::move(name), [](const Json&) { return std::optional<std::string>(); });
}

WordSchema::Field WordSchema::textOrNull(std::string name, std::string message) {
    return custom(std::move(name),
                  [message = std::move(message)](const Json& value) -> std::optional<std::string> {
                      if (value.is_string() || value.is_null()) {
                          return std::nullopt;
                      }
                      return message;
                  });
}

WordSchema::Field WordSchema::object(std::string name, WordSchema schema, bool required) {
    Field field = required ? WordSchema::required(std::move(name), Kind::object)
                           : optional(std::move(name), Kind::object);
    field.schema = std::make_shared<const WordSchema>(std::move(schema));
    return field;
}

WordSchema::Field WordSchema::listOf(std::string name, Field element, std::string notAList) {
    Field field = optional(std::move(name), Kind::list);
    field.element = std::make_shared<const Field>(std::move(element));
    field.notAList = std::move(notAList);
    return field;
}

WordSchema::Field WordSchema::nullable(Field field) {
    field.nullable = true;
    return field;
}

WordSchema::Field WordSchema::missingAs(Field field, std::string missing) {
    field.required = true;
    field.missing = std::move(missing);
    return field;
}

WordSchema::Field WordSchema::labelled(Field field, std::string label) {
    field.label = std::move(label);
    return field;
}

WordSchema::Field WordSchema::prefixed(Field field, std::string prefix) {
    field.prefix = std::move(prefix);
    return field;
}

WordSchema::Field WordSchema::own(Field field) {
    field.own = true;
    return field;
}

const WordSchema::Field* WordSchema::field(const std::string& name) const {
    for (const Field& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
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
    if (missingKeys_ == MissingKeys::checkedFirst) {
        for (const Field& field : fields_) {
            if (field.required && field.missing &&
                !(object.is_object() && object.contains(field.name))) {
                return field.missing;
            }
        }
    }
    bool unknownChecked = unknownKeys_ == UnknownKeys::checkedFirst;
    for (const Field& field : fields_) {
        if (unknownKeys_ == UnknownKeys::checkedAfterOwn && !unknownChecked && !field.own) {
            unknownChecked = true;
            if (auto error = check::onlyKeys(object, names())) {
                return error;
            }
        }
        bool present = object.is_object() && object.contains(field.name);
        if (!present && !field.required) {
            continue;
        }
        if (!present && field.missing) {
            return field.missing;
        }
        if (auto error = checkValue(field, present ? object[field.name] : Json())) {
            return error;
        }
    }
    if (!unknownChecked) {
        return check::onlyKeys(object, names());
    }
    return std::nullopt;
}

std::optional<std::string> WordSchema::checkValue(const Field& field, const Json& value) {
    if (field.nullable && value.is_null()) {
        return std::nullopt;
    }
    const std::string label = field.label.value_or(field.name);
    switch (field.kind) {
        case Kind::text:
            return check::isString(value, label.c_str());
        case Kind::flag:
            return check::isBool(value, label.c_str());
        case Kind::texts:
            return check::isStringList(value, label.c_str());
        case Kind::object:
            if (auto error = check::isObject(value, label.c_str())) {
                return error;
            }
            if (field.schema) {
                if (auto error = (*field.schema)(value)) {
                    return field.prefix + *error;
                }
            }
            return std::nullopt;
        case Kind::list:
            if (!value.is_array()) {
                return field.notAList;
            }
            for (const Json& element : value) {
                if (auto error = checkValue(*field.element, element)) {
                    return field.prefix + *error;
                }
            }
            return std::nullopt;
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
