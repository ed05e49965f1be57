#include "WordSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::sim {
namespace {

using Kind = WordSchema::Kind;

// One schema of each rule: a required text, a quoted optional flag, a
// count, a choice, and a required value with its own missing text.
const WordSchema& schema(WordSchema::UnknownKeys unknownKeys) {
    static const WordSchema last{
        {WordSchema::required("word", Kind::text),
         WordSchema::quoted(WordSchema::optional("is", Kind::flag)), WordSchema::count(),
         WordSchema::choice("phase", {"down", "up"}, "phase is \"down\" or \"up\""),
         WordSchema::anyValue("equals", "word needs \"equals\"")}};
    static const WordSchema first{
        {WordSchema::required("word", Kind::text), WordSchema::anyValue("equals", "needs equals")},
        WordSchema::UnknownKeys::checkedFirst};
    return unknownKeys == WordSchema::UnknownKeys::checkedLast ? last : first;
}

struct SchemaCase {
    const char* json;
    const char* error;  // empty: accepted
    WordSchema::UnknownKeys unknownKeys = WordSchema::UnknownKeys::checkedLast;
};

TEST(WordSchema, ChecksTheFieldsInOrderThenTheUnknownKeys) {
    const std::vector<SchemaCase> cases{
        {R"({"word": "x", "equals": null})", ""},
        {R"({"word": "x", "equals": 1, "is": true, "count": 2, "phase": "up"})", ""},
        {R"({"equals": 1})", "word must be a text"},
        {R"({"word": 3, "equals": 1})", "word must be a text"},
        {R"({"word": "x", "is": 1, "equals": 1})", "\"is\" must be true or false"},
        {R"({"word": "x", "count": -1, "equals": 1})", "count"},
        {R"({"word": "x", "phase": "left", "equals": 1})", "phase is \"down\" or \"up\""},
        {R"({"word": "x"})", "word needs \"equals\""},
        {R"({"word": "x", "equals": 1, "extra": 1})", "unknown key \"extra\""},
        {R"({"word": 3, "extra": 1})", "word must be a text"},
        {R"({"word": 3, "extra": 1})", "unknown key \"extra\"",
         WordSchema::UnknownKeys::checkedFirst},
    };
    for (const SchemaCase& c : cases) {
        auto error = schema(c.unknownKeys)(Json::parse(c.json));
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, std::nullopt) << c.json;
        } else {
            ASSERT_TRUE(error) << c.json;
            EXPECT_NE(error->find(c.error), std::string::npos) << c.json << ": " << *error;
        }
    }
}

}  // namespace
}  // namespace tavlo::sim
