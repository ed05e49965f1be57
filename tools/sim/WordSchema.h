#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScenarioNumbers.h"
#include "base/Json.h"

namespace tavlo::sim {

// The fields of a scenario word's object, declared once: each field's name,
// what it takes, its limits and whether it must be there. One reader checks
// an object against them, so that every word refuses a wrong value with the
// same kind of message:
// - the fields in the order declared: a required field that is missing is
//   refused with its own "missing" text when it has one, else as a value of
//   the wrong kind (so {"note"} without a text says "note must be a text");
//   an optional field is checked only when present;
// - then any key that is not a field: "unknown key \"k\"" (first, before the
//   fields, when the schema says so).
// A word's check is the schema itself: it converts to StepRegistry::Validate.
class WordSchema {
  public:
    enum class Kind {
        text,     // "<label> must be a text"
        flag,     // "<label> must be true or false"
        texts,    // "<label> must be a list of texts"
        object,   // "<label> must be an object"
        seconds,  // number::checkSeconds
        whole,    // number::checkWhole within `range`
        app,      // AppReference::validate, prefixed by "<label>: " when labelled
        custom,   // `check`
    };
    using Check = std::function<std::optional<std::string>(const Json& value)>;
    struct Field {
        std::string name;
        Kind kind = Kind::text;
        bool required = false;
        // How messages name the field: the name unless given ("\"count\"", "a tab's url").
        std::optional<std::string> label;
        number::WholeRange range = number::kCount;
        Check check;
        // The message for a required field that is missing, when it has its own.
        std::optional<std::string> missing;
    };
    enum class UnknownKeys { checkedLast, checkedFirst };

    WordSchema(std::vector<Field> fields, UnknownKeys unknownKeys = UnknownKeys::checkedLast);

    std::optional<std::string> operator()(const Json& object) const;
    // The fields' names, in order.
    std::vector<std::string> names() const;

    // Fields, as words declare them.
    static Field required(std::string name, Kind kind);
    static Field optional(std::string name, Kind kind);
    // A field that messages name in quotes: "\"is\" must be true or false".
    static Field quoted(Field field);
    // {"count": n}: how many times something was seen, a whole number from 0.
    static Field count();
    // A field checked by `check`; a required one missing is refused with
    // `missing`.
    static Field custom(std::string name, Check check,
                        std::optional<std::string> missing = std::nullopt);
    // A field that takes one of `choices`, refused with `message` otherwise.
    static Field choice(std::string name, std::vector<Json> choices, std::string message);
    // A text of `names`, refused as check::oneOf refuses it ("k is one of ...").
    static Field oneOf(std::string name, std::vector<std::string> names);
    // A required field that takes any value.
    static Field anyValue(std::string name, std::string missing);

  private:
    std::optional<std::string> checkField(const Field& field, const Json& value) const;

    std::vector<Field> fields_;
    UnknownKeys unknownKeys_;
};

}  // namespace tavlo::sim
