#pragma once

#include <functional>
#include <memory>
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
//   fields, or after the leading fields that are the word's own, when the
//   schema says so);
// - a field may take null besides its kind (`nullable`); an object field
//   checks its value against a schema of its own, a list field each element
//   against its element field (messages prefixed as the field says).
// When the schema says so, every missing required field is refused before
// any value is checked.
// A word's check is the schema itself: it converts to StepRegistry::Validate.
// WordValues reads what a schema accepted.
class WordSchema {
  public:
    enum class Kind {
        text,     // "<label> must be a text"
        flag,     // "<label> must be true or false"
        texts,    // "<label> must be a list of texts"
        object,   // "<label> must be an object", then `schema`'s check when it has one
        seconds,  // number::checkSeconds
        whole,    // number::checkWhole within `range`
        app,      // AppReference::validate, prefixed by "<label>: " when labelled
        list,     // `notAList` unless a list, then `element`'s check of each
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
        // Whether null is taken besides the kind.
        bool nullable = false;
        // An object's fields; a list's element and its texts.
        std::shared_ptr<const WordSchema> schema;
        std::shared_ptr<const Field> element;
        std::string notAList;
        // Put before a message about an object's field or a list's element.
        std::string prefix;
        // One of the word's own leading fields, checked before unknown keys
        // under UnknownKeys::checkedAfterOwn.
        bool own = false;
    };
    enum class UnknownKeys { checkedLast, checkedFirst, checkedAfterOwn };
    enum class MissingKeys { checkedInOrder, checkedFirst };

    WordSchema(std::vector<Field> fields, UnknownKeys unknownKeys = UnknownKeys::checkedLast,
               MissingKeys missingKeys = MissingKeys::checkedInOrder);

    std::optional<std::string> operator()(const Json& object) const;
    // One value checked as `field` takes it, present or not; for a world key,
    // whose value is not inside an object.
    static std::optional<std::string> checkValue(const Field& field, const Json& value);
    // The fields' names, in order.
    std::vector<std::string> names() const;
    // The field named `name`; none when the schema has no such field.
    const Field* field(const std::string& name) const;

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
    // An optional field that takes any value.
    static Field anything(std::string name);
    // A text or null, refused with `message` otherwise.
    static Field textOrNull(std::string name, std::string message);
    // An object whose keys `schema` declares.
    static Field object(std::string name, WordSchema schema, bool required = false);
    // A list of values that `element` takes; `notAList` otherwise.
    static Field listOf(std::string name, Field element, std::string notAList);
    // The same field, taking null too.
    static Field nullable(Field field);
    // The same field, refused with its own message when missing.
    static Field missingAs(Field field, std::string missing);
    // The same field, named `label` in messages.
    static Field labelled(Field field, std::string label);
    // The same field, its inner messages (an object's fields, a list's
    // elements) put after `prefix`.
    static Field prefixed(Field field, std::string prefix);
    // The same field, as one of the word's own.
    static Field own(Field field);

  private:
    std::vector<Field> fields_;
    UnknownKeys unknownKeys_;
    MissingKeys missingKeys_;
};

}  // namespace tavlo::sim
